#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Fully buffered whatever fd 1 is (a terminal would make it line
    // buffered): only a flush then puts the printer's text on the descriptor.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
