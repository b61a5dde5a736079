// Rcpp peer for Rcpp::cppFunction: the plain recursion with no guard.
int FIB_NAME(int n) {
    if (n <= 1) return n;
    return FIB_NAME(n - 1) + FIB_NAME(n - 2);
}
