/*
 * Checks fibonacci() through two parameterised suites: values up to the limit, with negatives
 * coming back unchanged, and the refusal above it. Both build their test names through name_of().
 */
#include <climits>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tarnwick.h"

namespace {

std::string name_of(int n) {
    // A test name takes no minus sign, so -47 becomes "minus47". Widening comes before the
    // negation because -INT_MIN overflows an int.
    return n < 0 ? "minus" + std::to_string(-static_cast<long long>(n)) : std::to_string(n);
}

struct FibonacciCase {
    int n;
    int value;
};

void PrintTo(const FibonacciCase& c, std::ostream* os) { *os << "n = " << c.n; }

class Fibonacci : public testing::TestWithParam<FibonacciCase> {};

TEST_P(Fibonacci, GivesFOfNAndNBelowTwoUnchanged) {
    EXPECT_EQ(fibonacci(GetParam().n), GetParam().value);
}

// 46 is the last input whose result fits: the next value, 2971215073, exceeds INT_MAX, 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Values, Fibonacci,
    testing::Values(FibonacciCase{0, 0}, FibonacciCase{1, 1}, FibonacciCase{2, 1},
                    FibonacciCase{3, 2}, FibonacciCase{10, 55}, FibonacciCase{46, 1836311903},
                    FibonacciCase{-1, -1}, FibonacciCase{-47, -47},
                    FibonacciCase{INT_MIN, INT_MIN}),
    [](const testing::TestParamInfo<FibonacciCase>& info) { return "n" + name_of(info.param.n); });

class FibonacciOverflow : public testing::TestWithParam<int> {};

TEST_P(FibonacciOverflow, ThrowsNamingTheCountAndTheLimit) {
    const int n = GetParam();
    try {
        fibonacci(n);
        FAIL() << "no exception for " << n;
    } catch (const std::overflow_error& error) {
        std::string message = error.what();
        const auto at = message.find(std::to_string(n));
        ASSERT_NE(at, std::string::npos) << message;
        // The count is cut out first so that its own digits cannot pass for the limit in the
        // search below.
        message.erase(at, std::to_string(n).size());
        EXPECT_NE(message.find("46"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(AboveTheLimit, FibonacciOverflow, testing::Values(47, INT_MAX),
                         [](const testing::TestParamInfo<int>& info) {
                             return "n" + name_of(info.param);
                         });

} // namespace
