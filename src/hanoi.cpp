#include <iostream>

#include "tarnwick.h"

int solution(int n) {
    std::cout << "The steps to move " << n << " disks" << std::endl;
    hanoi(n, 'A', 'B', 'C');
    return 0;
}

void hanoi(int n, char source, char spare, char target) {
    // A count below 1 would never reach the base case; it moves nothing.
    if (n < 1) return;
    if (n == 1) {
        move(source, target);
        return;
    }
    hanoi(n - 1, source, target, spare);
    move(source, target);
    hanoi(n - 1, spare, source, target);
}

void move(char source, char target) {
    // char insertion writes the letter itself, one byte, even for '\0'.
    std::cout << source << "-->" << target << std::endl;
}
