/*
 * Tests n against the limit once, ahead of an unguarded double recursion, so the repeated inner
 * calls carry no check.
 */
#include <stdexcept>
#include <string>

#include "routines.h"

namespace {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void refuse_overflow(int n) {
    throw std::overflow_error("fibonacci(" + std::to_string(n) +
                              ") does not fit a 32-bit integer; n must be at most " +
                              std::to_string(fibonacci_max));
}

// Internal linkage: the recursion calls itself, never a namesake.
int recurse(int n) {
    if (n <= 1) return n;
    return recurse(n - 1) + recurse(n - 2);
}

} // namespace

int tarnwick::fibonacci(int n) {
    // The result for 46 is 1836311903; for 47 it would be 2971215073, past the 32-bit maximum of
    // 2147483647.
    if (n > fibonacci_max) refuse_overflow(n);
    return recurse(n);
}

int fibonacci(int n) {
    return tarnwick::fibonacci(n);
}
