// The plain recursion with no guard, in its own unit like the package's.
int fib_plain(int n) {
    if (n <= 1) return n;
    return fib_plain(n - 1) + fib_plain(n - 2);
}
