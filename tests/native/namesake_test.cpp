// A program that defines its own fibonacci(int) and move(char, char),
// linked against the installed library and exporting its symbols, as a
// native caller with such common names would: the library's own calls
// must still reach the library's code.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "stdout_capture.h"
#include "tarnwick.h"

int fibonacci(int) {
    return -12345;
}

void move(char, char) {
    std::fputs("the program's move\n", stdout);
}

namespace {

TEST(Namesakes, SolutionMovesWithTheLibrarysMove) {
    int result = -1;
    const capture::Output output = capture::run([&] { result = solution(2); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(output.at_return, "The steps to move 2 disks\nA-->B\nA-->C\nB-->C\n");
}

TEST(Namesakes, HanoiMovesWithTheLibrarysMove) {
    const capture::Output output = capture::run([] { hanoi(1, 'X', 'Y', 'Z'); });
    EXPECT_EQ(output.at_return, "X-->Z\n");
}

TEST(Namesakes, TheLibrarysFibonacciRecursesIntoItself) {
    void* library = dlopen(TARNWICK_SO, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto own = reinterpret_cast<int (*)(int)>(dlsym(library, "_Z9fibonaccii"));
    ASSERT_NE(own, nullptr) << dlerror();
    EXPECT_NE(own, &fibonacci) << "the program's own definition was found";
    EXPECT_EQ(own(10), 55);
    EXPECT_EQ(fibonacci(10), -12345);
    dlclose(library);
}

} // namespace
