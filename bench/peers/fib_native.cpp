// Times the recursion without R: the package's routine and the guard-free
// plain one, alternating per repeat. Prints "name median_ns" per routine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tarnwick.h"

int fib_plain(int n);

namespace {

volatile int sink;

long long time_once(int (*routine)(int), int n) {
    const auto start = std::chrono::steady_clock::now();
    sink = routine(n);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
}

long long median(std::vector<long long> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s n repeats\n", argv[0]);
        return 2;
    }
    const int n = std::atoi(argv[1]);
    const int repeats = std::atoi(argv[2]);
    // Volatile pointers keep the calls opaque, as a call from R is.
    int (*volatile ours)(int) = &fibonacci;
    int (*volatile plain)(int) = &fib_plain;
    if (ours(n) != plain(n)) {
        std::fprintf(stderr, "results differ for n = %d\n", n);
        return 1;
    }
    std::vector<long long> t_ours, t_plain;
    for (int r = 0; r < repeats; ++r) {
        if (r % 2 == 0) {
            t_ours.push_back(time_once(ours, n));
            t_plain.push_back(time_once(plain, n));
        } else {
            t_plain.push_back(time_once(plain, n));
            t_ours.push_back(time_once(ours, n));
        }
    }
    std::printf("ours %lld\nplain %lld\n", median(t_ours), median(t_plain));
    return 0;
}
