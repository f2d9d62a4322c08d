/*
 * Refuses every conversion: iconv_open gives the (iconv_t)-1 that means failure, so a caller never
 * gets a converter, and the other two calls answer EBADF.
 */
#include "iconv.h"

#include <errno.h>

iconv_t iconv_open(const char* to_code, const char* from_code)
{
    (void)to_code;
    (void)from_code;
    errno = EINVAL; /* no pair of encodings is known */
    return (iconv_t)-1;
}

size_t iconv(iconv_t converter, char** in, size_t* in_left, char** out, size_t* out_left)
{
    (void)converter;
    (void)in;
    (void)in_left;
    (void)out;
    (void)out_left;
    errno = EBADF;
    return (size_t)-1;
}

int iconv_close(iconv_t converter)
{
    (void)converter;
    errno = EBADF;
    return -1;
}
