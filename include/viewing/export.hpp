#pragma once
// VIEWING_API marks what the shared library exports: the public functions.
// The library is built with hidden visibility, so nothing else is exported.

#if defined(__GNUC__) || defined(__clang__)
#define VIEWING_API __attribute__((visibility("default")))
#else
#define VIEWING_API
#endif
