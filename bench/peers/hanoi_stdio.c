/* The same lines by a loop that makes, per line, the stdio calls that a
   synchronised std::cout makes for the printer: the letter, the arrow, the
   letter, the line feed, then fflush. The time, in nanoseconds, goes to
   standard error. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    const int n = argc > 1 ? atoi(argv[1]) : 20;
    /* Rods as in hanoi_printf.c. */
    const char rods[3] = {'A', n % 2 ? 'B' : 'C', n % 2 ? 'C' : 'B'};
    struct timespec start, stop;
    clock_gettime(CLOCK_MONOTONIC, &start);
    printf("The steps to move %d disks\n", n);
    fflush(stdout);
    const unsigned long moves = (1UL << n) - 1;
    for (unsigned long m = 1; m <= moves; ++m) {
        fwrite(&rods[(m & (m - 1)) % 3], 1, 1, stdout);
        fwrite("-->", 1, 3, stdout);
        fwrite(&rods[((m | (m - 1)) + 1) % 3], 1, 1, stdout);
        putc('\n', stdout);
        fflush(stdout);
    }
    clock_gettime(CLOCK_MONOTONIC, &stop);
    fprintf(stderr, "%lld\n", (long long)(stop.tv_sec - start.tv_sec) * 1000000000LL +
                                  (stop.tv_nsec - start.tv_nsec));
    return 0;
}
