// Entry layer: the .Call entry function and the routine registration.
#include <Rcpp.h>
#include <Rcpp/unwindProtect.h>  // not in Rcpp.h under RCPP_NO_UNWIND_PROTECT
#include <R_ext/Rdynload.h>

#include <exception>
#include <string>

#include "routines.h"

namespace {

// Rf_length() raises an R error for a long vector, which would jump over
// the C++ frames of the entry function; refuse it here with the length
// refusal of Rcpp::as instead.
void refuse_long_vector(SEXP x) {
    const R_xlen_t extent = Rf_xlength(x);
    if (extent > R_LEN_T_MAX)
        throw Rcpp::not_compatible("Expecting a single value: [extent=%i].", extent);
}

struct conversion {
    SEXP argument;
    int value;
    std::exception_ptr failure;
};

// Runs inside R_UnwindProtect, where no C++ exception may pass R's frames:
// a refusal is kept and thrown again outside.
SEXP convert_in_r(void* data) {
    conversion* c = static_cast<conversion*>(data);
    try {
        Rcpp::ConstInputParameter<int> value(c->argument);
        c->value = value;
    } catch (...) {
        c->failure = std::current_exception();
    }
    return R_NilValue;
}

// Rcpp::as<int> coerces a double or complex value with Rf_coerceVector,
// whose warning can end in an R error (options(warn = 2)) or an exiting
// handler. Under R_UnwindProtect that jump comes back as
// Rcpp::LongjumpException, so the RNG scope and the holder are undone
// before R's unwinding goes on. Other types convert without a warning and
// skip the cost of the protection.
int convert(SEXP x) {
    if (TYPEOF(x) != REALSXP && TYPEOF(x) != CPLXSXP) {
        Rcpp::ConstInputParameter<int> value(x);
        return value;
    }
    conversion c = {x, 0, nullptr};
    Rcpp::unwindProtect(convert_in_r, &c);
    if (c.failure) std::rethrow_exception(c.failure);
    return c.value;
}

} // namespace

extern "C" SEXP _Tarnwick_fibonacci(SEXP n) {
    int output_kind = 0;
    int protect_count = 0;
    SEXP output_condition = R_NilValue;
    static SEXP stop_symbol = Rf_install("stop");
    try {
        Rcpp::RObject result;
        Rcpp::RNGScope rng_scope;
        refuse_long_vector(n);
        const int fib = tarnwick::fibonacci(convert(n));
        result = Rcpp::wrap(fib);
        // The scope is left while result still holds the vector; its
        // release is the last step before the return.
        return result;
    }
    catch (Rcpp::internal::InterruptedException&) {
        output_kind = 1;
    }
    catch (Rcpp::LongjumpException& ex) {
        output_kind = 3;
        output_condition = ex.token;
    }
    catch (Rcpp::exception& ex) {
        output_kind = 2;
        output_condition = Rf_protect(rcpp_exception_to_r_condition(ex));
        ++protect_count;
    }
    catch (std::exception& ex) {
        output_kind = 2;
        output_condition = Rf_protect(exception_to_r_condition(ex));
        ++protect_count;
    }
    catch (...) {
        output_kind = 2;
        const std::string message("c++ exception (unknown reason)");
        output_condition = Rf_protect(string_to_try_error(message));
        ++protect_count;
    }
    // Only R objects and plain integers live past this point, so R's own
    // exits below skip no destructor.
    if (output_kind == 1) {
        Rf_onintr();
    }
    if (output_kind == 2) {
        SEXP stop_call = Rf_protect(Rf_lang2(stop_symbol, output_condition));
        ++protect_count;
        Rf_eval(stop_call, R_BaseEnv);
    }
    if (output_kind == 3) {
        Rcpp::internal::resumeJump(output_condition);
    }
    Rf_unprotect(protect_count);
    return R_NilValue;
}

static const R_CallMethodDef routine_table[] = {
    {"_Tarnwick_fibonacci", (DL_FUNC) &_Tarnwick_fibonacci, 1},
    {NULL,                  NULL,                           0}
};

extern "C" void R_init_Tarnwick(DllInfo* dll) {
    R_registerRoutines(dll, NULL, routine_table, NULL, NULL);
    R_useDynamicSymbols(dll, FALSE);
}
