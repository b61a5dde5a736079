// What the package's units share: the exported functions, and the hidden
// definition through which the entry layer reaches fibonacci().
#pragma once

#include "tarnwick.h"

// Hidden symbols are bound inside the library, so no namesake elsewhere in
// the process can take the library's own calls over. A Windows DLL binds
// its internal calls at link time anyway.
#if defined(__GNUC__) && !defined(_WIN32)
#define TARNWICK_HIDDEN __attribute__((visibility("hidden")))
#else
#define TARNWICK_HIDDEN
#endif

namespace tarnwick {
TARNWICK_HIDDEN int fibonacci(int n);
}
