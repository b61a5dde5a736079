// Bare .Call peer without Rcpp: the plain recursion behind R's own
// argument and result helpers.
#include <R.h>
#include <Rinternals.h>

int fib_c(int n) {
    if (n <= 1) return n;
    return fib_c(n - 1) + fib_c(n - 2);
}

SEXP fib_call(SEXP n) {
    return Rf_ScalarInteger(fib_c(Rf_asInteger(n)));
}

/* The same with the random-number scope that Rcpp's generated code and the
   package's entry function open on every call. */
SEXP fib_call_rng(SEXP n) {
    GetRNGstate();
    SEXP result = PROTECT(Rf_ScalarInteger(fib_c(Rf_asInteger(n))));
    PutRNGstate();
    UNPROTECT(1);
    return result;
}
