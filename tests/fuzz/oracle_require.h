#pragma once

#include <cstdio>
#include <cstdlib>

// Aborts with a message where the oracle disagrees, so that the fuzzer keeps the input.
inline void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "oracle failed: %s\n", what);
        std::abort();
    }
}
