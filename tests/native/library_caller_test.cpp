// A native caller of the installed Tarnwick.so: R's library is loaded so
// that the package library's R references resolve, but no R is started.
#include <stdexcept>
#include <string>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "stdout_capture.h"
#include "tarnwick.h"

namespace {

// Loads both libraries once for the whole suite and shares the handles through static members.
// Tests look up an export with symbol(), check it for null and then call it.
class InstalledLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() {
        libR_ = dlopen(LIBR_PATH, RTLD_NOW | RTLD_GLOBAL);
        // libR must come first and be global, since RTLD_NOW resolves all of the package library's
        // undefined functions during this call.
        if (libR_) tarnwick_ = dlopen(TARNWICK_SO, RTLD_NOW | RTLD_LOCAL);
        // If libR fails, the second dlopen is skipped, so dlerror() still describes the first
        // failure.
        if (!tarnwick_) load_error_ = dlerror();
    }
    static void TearDownTestSuite() {
        if (tarnwick_) dlclose(tarnwick_);
        if (libR_) dlclose(libR_);
        tarnwick_ = libR_ = nullptr;
    }
    // A fatal failure here keeps the test body from running with a null handle.
    void SetUp() override { ASSERT_NE(tarnwick_, nullptr) << load_error_; }

    // The export under its C++ symbol name, typed as tarnwick.h declares it.
    template <class Function>
    static Function* symbol(const char* mangled) {
        return reinterpret_cast<Function*>(dlsym(tarnwick_, mangled));
    }

private:
    static void* libR_;
    static void* tarnwick_;
    static std::string load_error_;
};

void* InstalledLibrary::libR_ = nullptr;
void* InstalledLibrary::tarnwick_ = nullptr;
std::string InstalledLibrary::load_error_;

TEST_F(InstalledLibrary, SolutionPrintsTheThreeDiskMoves) {
    // The mangled name holds the name's length and the parameter types, here 8 and i for int, so a
    // changed signature in tarnwick.h needs a new string here.
    const auto call = symbol<decltype(solution)>("_Z8solutioni");
    ASSERT_NE(call, nullptr);
    int result = -1;
    const capture::Output output = capture::run([&] { result = call(3); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(output.at_return,
              "The steps to move 3 disks\nA-->C\nA-->B\nC-->B\nA-->C\nB-->A\nB-->C\nA-->C\n");
}

TEST_F(InstalledLibrary, HanoiAndMoveAreCallableByThemselves) {
    const auto hanoi_call = symbol<decltype(hanoi)>("_Z5hanoiiccc");
    const auto move_call = symbol<decltype(move)>("_Z4movecc");
    ASSERT_NE(hanoi_call, nullptr);
    ASSERT_NE(move_call, nullptr);
    const capture::Output output = capture::run([&] {
        hanoi_call(2, 'X', 'Y', 'Z');
        move_call('A', 'C');
    });
    EXPECT_EQ(output.at_return, "X-->Y\nX-->Z\nY-->Z\nA-->C\n");
}

TEST_F(InstalledLibrary, FibonacciOverflowReachesTheCaller) {
    const auto call = symbol<decltype(fibonacci)>("_Z9fibonaccii");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call(10), 55);
    // 47 is the first refused count; the exception has to leave the loaded library and still match
    // its type in this program.
    EXPECT_THROW(call(47), std::overflow_error);
}

} // namespace
