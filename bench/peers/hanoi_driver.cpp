// Runs the package's Tower of Hanoi printer for n disks; the time taken,
// in nanoseconds, goes to standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tarnwick.h"

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 20;
    const auto start = std::chrono::steady_clock::now();
    solution(n);
    const auto stop = std::chrono::steady_clock::now();
    std::fprintf(stderr, "%lld\n", static_cast<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count()));
    return 0;
}
