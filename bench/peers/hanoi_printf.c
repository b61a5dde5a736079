/* The same lines by a loop, each written with printf and flushed: the
   limit for one flush per line. The time, in nanoseconds, goes to
   standard error. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    const int n = argc > 1 ? atoi(argv[1]) : 20;
    /* Move m goes from rod (m & (m-1)) % 3 to rod ((m | (m-1)) + 1) % 3;
       the tower ends on the last rod for odd n, on the middle one for even
       n, so the names of those two swap with the parity. */
    const char rods[3] = {'A', n % 2 ? 'B' : 'C', n % 2 ? 'C' : 'B'};
    struct timespec start, stop;
    clock_gettime(CLOCK_MONOTONIC, &start);
    printf("The steps to move %d disks\n", n);
    fflush(stdout);
    const unsigned long moves = (1UL << n) - 1;
    for (unsigned long m = 1; m <= moves; ++m) {
        printf("%c-->%c\n", rods[(m & (m - 1)) % 3], rods[((m | (m - 1)) + 1) % 3]);
        fflush(stdout);
    }
    clock_gettime(CLOCK_MONOTONIC, &stop);
    fprintf(stderr, "%lld\n", (long long)(stop.tv_sec - start.tv_sec) * 1000000000LL +
                                  (stop.tv_nsec - start.tv_nsec));
    return 0;
}
