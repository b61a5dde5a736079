// Native interface of the Tarnwick library, for C++ callers that link
// against or load the installed package's shared library. No R header
// here: the functions are plain C++ and need no R session.
#pragma once

// Fibonacci number of n by plain double recursion; n <= 1 comes back as is.
// Throws std::overflow_error for n above fibonacci_max, whose result does
// not fit an int.
int fibonacci(int n);
constexpr int fibonacci_max = 46;

// Tower of Hanoi printer: writes the moves to std::cout, one flushed line
// each. A count below 1 moves nothing; solution() still writes the heading
// and always returns 0.
int solution(int n);
void hanoi(int n, char source, char spare, char target);
void move(char source, char target);
