#include <iostream>

#include "routines.h"

// The exported functions hand over to these, which call only each other:
// internal linkage keeps a namesake elsewhere in the process out.
namespace {

void move_disk(char source, char target) {
    // char insertion writes the letter itself, one byte, even for '\0'.
    std::cout << source << "-->" << target << std::endl;
}

void move_tower(int n, char source, char spare, char target) {
    // A count below 1 would never reach the base case; it moves nothing.
    if (n < 1) return;
    if (n == 1) {
        move_disk(source, target);
        return;
    }
    move_tower(n - 1, source, target, spare);
    move_disk(source, target);
    move_tower(n - 1, spare, source, target);
}

} // namespace

int solution(int n) {
    std::cout << "The steps to move " << n << " disks" << std::endl;
    move_tower(n, 'A', 'B', 'C');
    return 0;
}

void hanoi(int n, char source, char spare, char target) {
    move_tower(n, source, spare, target);
}

void move(char source, char target) {
    move_disk(source, target);
}
