// Counts the evaluations of fibonacci(): its unit is built with
// -finstrument-functions, so every entry, inlined or not, calls the hook.
#include <cstdio>
#include <cstdlib>

#include "tarnwick.h"

namespace {
unsigned long long entries = 0;
}

extern "C" {
__attribute__((no_instrument_function))
void __cyg_profile_func_enter(void* function, void*) {
    if (function == reinterpret_cast<void*>(&fibonacci)) ++entries;
}
__attribute__((no_instrument_function))
void __cyg_profile_func_exit(void*, void*) {}
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        entries = 0;
        const int result = fibonacci(n);
        std::printf("%d %d %llu\n", n, result, entries);
    }
    return 0;
}
