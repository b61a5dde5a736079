// Counts the evaluations of fibonacci(n): the library's unit is built with
// -finstrument-functions, so every entry of each of its functions, inlined
// or not, calls the hook with that function's address. The exported
// fibonacci() and the check behind it are entered once a call; the
// recursion, whatever it is named, is the function entered most, and its
// count is the number of evaluations.
#include <cstdio>
#include <cstdlib>

#include "tarnwick.h"

namespace {

// The unit's functions, each with its count of entries; a handful at most.
struct Entry {
    void* function;
    unsigned long long count;
};
Entry table[64];
int functions = 0;
bool overflowed = false;

} // namespace

extern "C" {
__attribute__((no_instrument_function))
void __cyg_profile_func_enter(void* function, void*) {
    for (int i = 0; i < functions; ++i) {
        if (table[i].function == function) {
            ++table[i].count;
            return;
        }
    }
    if (functions == 64) {
        overflowed = true;
        return;
    }
    table[functions++] = Entry{function, 1};
}
__attribute__((no_instrument_function))
void __cyg_profile_func_exit(void*, void*) {}
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        functions = 0;
        const int result = fibonacci(n);
        if (overflowed) {
            std::fprintf(stderr, "more than 64 instrumented functions entered\n");
            return 1;
        }
        unsigned long long most = 0;
        for (int f = 0; f < functions; ++f)
            if (table[f].count > most) most = table[f].count;
        std::printf("%d %d %llu\n", n, result, most);
    }
    return 0;
}
