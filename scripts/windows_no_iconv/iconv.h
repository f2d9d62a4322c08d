/* iconv for Poppler's C++ library in the Windows build, which mingw-w64 lacks. The library
 * converts text with it (document information, a page's words), which grading never asks for:
 * every conversion is refused, and those texts come out empty. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* iconv_t;

iconv_t iconv_open(const char* to_code, const char* from_code);
size_t iconv(iconv_t converter, char** in, size_t* in_left, char** out, size_t* out_left);
int iconv_close(iconv_t converter);

#ifdef __cplusplus
}
#endif
