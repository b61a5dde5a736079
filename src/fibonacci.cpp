#include <stdexcept>
#include <string>

#include "tarnwick.h"

namespace {

// Out of line and cold, so that the test in fibonacci() leaves the
// compiler free to transform the double recursion as it would unguarded.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void refuse_overflow(int n) {
    throw std::overflow_error("fibonacci(" + std::to_string(n) +
                              ") does not fit a 32-bit integer; n must be at most " +
                              std::to_string(fibonacci_max));
}

} // namespace

int fibonacci(int n) {
    if (n > fibonacci_max) refuse_overflow(n);
    if (n <= 1) return n;
    return fibonacci(n - 1) + fibonacci(n - 2);
}
