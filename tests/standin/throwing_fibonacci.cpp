// Test-only fibonacci() for a second build of the entry layer: each n
// selects a kind of exception, so that every catch clause can be reached.
#include <Rcpp.h>

#include <csetjmp>
#include <new>
#include <stdexcept>

#include "routines.h"

namespace {

enum : int {
    throws_rcpp_exception = 1,
    throws_unknown = 2,
    throws_interruption = 3,
    throws_longjump = 4,
    throws_bad_alloc = 5,
    throws_rcpp_exception_without_call = 6
};

struct not_a_standard_exception {};

// Calls the R function standin_raise() from the global environment; the
// test defines it to raise the R error that is to travel through C++.
SEXP call_standin_raise(void*) {
    SEXP call = Rf_protect(Rf_lang1(Rf_install("standin_raise")));
    Rf_eval(call, R_GlobalEnv);
    Rf_unprotect(1);
    return R_NilValue;
}

void jump_back(void* buffer, Rboolean jump) {
    if (jump) std::longjmp(*static_cast<std::jmp_buf*>(buffer), 1);
}

// R's unwinding, caught by R_UnwindProtect and carried as Rcpp's
// long-jump exception, the way Rcpp's own unwind protection does it.
[[noreturn]] void throw_longjump() {
    SEXP token = Rf_protect(R_MakeUnwindCont());
    std::jmp_buf buffer;
    if (setjmp(buffer)) {
        R_PreserveObject(token);  // released by Rcpp::internal::resumeJump
        Rf_unprotect(1);
        throw Rcpp::LongjumpException(token);
    }
    R_UnwindProtect(call_standin_raise, nullptr, jump_back, &buffer, token);
    Rf_unprotect(1);
    throw std::logic_error("standin_raise() returned instead of raising");
}

} // namespace

int tarnwick::fibonacci(int n) {
    switch (n) {
    case throws_rcpp_exception: throw Rcpp::exception("thrown by the stand-in");
    case throws_unknown:        throw not_a_standard_exception();
    case throws_interruption:   throw Rcpp::internal::InterruptedException();
    case throws_longjump:       throw_longjump();
    case throws_bad_alloc:      throw std::bad_alloc();
    case throws_rcpp_exception_without_call:
        throw Rcpp::exception("thrown without a call", false);
    default:                    return n + 1000;
    }
}
