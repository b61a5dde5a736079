// Entry layer: the .Call entry function and the routine registration.
#include <Rcpp.h>
#include <Rcpp/unwindProtect.h>  // Rcpp.h has it only with unwind protection on
#include <R_ext/Rdynload.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <typeinfo>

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

// What a catch clause keeps of a failure for the after-try dispatch, which
// builds the R condition from it. Plain data only: building the condition
// calls R, which may end in an R error (the expression or C stack limit,
// memory, an interrupt), and that error long-jumps; it must find no C++
// object alive, no destructor to skip and no exception to abandon.
struct failure_note {
    bool try_error;       // not a standard exception: signal a try-error
    bool with_call;       // an Rcpp::exception may ask for no call and stack
    char type[256];       // readable name of the exception's type
    char message[8192];   // what(), cut to R's own limit for error messages
};

// Copies text into to, cut before a partial UTF-8 character if too long.
template <std::size_t size>
void copy_text(char (&to)[size], const char* text) noexcept {
    std::size_t length = text ? std::strlen(text) : 0;
    if (length >= size) {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length > 0) std::memcpy(to, text, length);
    to[length] = '\0';
}

// Runs inside a catch clause, so it lets nothing out.
void note_exception(failure_note& note, const std::exception& ex, bool with_call) noexcept {
    note.try_error = false;
    note.with_call = with_call;
    copy_text(note.message, ex.what());
    const char* mangled = typeid(ex).name();
    try {
        copy_text(note.type, demangle(mangled).c_str());
    } catch (...) {
        copy_text(note.type, mangled);
    }
}

// The native stack trace that an Rcpp::exception recorded lives in the
// exception, so it is handed to the Rcpp package here, in the catch clause.
// Rcpp's copy allocates a few R vectors and evaluates no R code.
void hand_over_trace(const Rcpp::exception& ex) noexcept {
    try {
        ex.copy_stack_trace_to_r();
    } catch (...) {
        rcpp_set_stack_trace(R_NilValue);
    }
}

// The call of the innermost R function active at the .Call, or R's NULL
// when the .Call was made at top level. sys.calls() run through evalq()
// lists the calls down to that function's, then two of evalq's own.
// Both functions are taken from base, whatever the user's code defines.
SEXP innermost_call() {
    SEXP sys_calls = Rf_protect(Rf_lang1(Rf_findFun(Rf_install("sys.calls"), R_BaseEnv)));
    SEXP expr = Rf_protect(Rf_lang3(Rf_install("evalq"), sys_calls, R_GlobalEnv));
    SEXP calls = Rf_protect(Rf_eval(expr, R_BaseEnv));
    const int count = Rf_length(calls);
    SEXP call = count > 2 ? CAR(Rf_nthcdr(calls, count - 3)) : R_NilValue;
    Rf_unprotect(3);
    return call;
}

SEXP mk_strings(std::initializer_list<const char*> texts) {
    SEXP strings = Rf_protect(Rf_allocVector(STRSXP, texts.size()));
    R_xlen_t i = 0;
    for (const char* text : texts) SET_STRING_ELT(strings, i++, Rf_mkChar(text));
    Rf_unprotect(1);
    return strings;
}

// The condition list that Rcpp makes of an exception: message, call and
// the native stack trace that Rcpp holds, which is handed over once.
SEXP condition_of(const failure_note& note) {
    SEXP condition = Rf_protect(Rf_allocVector(VECSXP, 3));
    SET_VECTOR_ELT(condition, 0, Rf_mkString(note.message));
    if (note.with_call) SET_VECTOR_ELT(condition, 2, rcpp_get_stack_trace());
    rcpp_set_stack_trace(R_NilValue);
    if (note.with_call) SET_VECTOR_ELT(condition, 1, innermost_call());
    SEXP names = Rf_protect(mk_strings({"message", "call", "cppstack"}));
    Rf_setAttrib(condition, R_NamesSymbol, names);
    SEXP classes = Rf_protect(mk_strings({note.type, "C++Error", "error", "condition"}));
    Rf_setAttrib(condition, R_ClassSymbol, classes);
    Rf_unprotect(3);
    return condition;
}

// The value that stop() is given for an exception of unknown kind: the
// message with class "try-error" and simpleError()'s condition of it.
SEXP try_error_of(const failure_note& note) {
    SEXP message = Rf_protect(Rf_mkString(note.message));
    SEXP make = Rf_protect(Rf_lang2(Rf_install("simpleError"), message));
    SEXP condition = Rf_protect(Rf_eval(make, R_BaseEnv));
    SEXP value = Rf_protect(Rf_mkString(note.message));
    Rf_setAttrib(value, R_ClassSymbol, Rf_protect(Rf_mkString("try-error")));
    Rf_setAttrib(value, Rf_install("condition"), condition);
    Rf_unprotect(5);
    return value;
}

} // namespace

extern "C" SEXP _Tarnwick_fibonacci(SEXP n) {
    int output_kind = 0;
    int protect_count = 0;
    SEXP output_condition = R_NilValue;
    failure_note note;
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
        note_exception(note, ex, ex.include_call());
        hand_over_trace(ex);
    }
    catch (std::exception& ex) {
        output_kind = 2;
        note_exception(note, ex, true);
    }
    catch (...) {
        output_kind = 2;
        note.try_error = true;
        copy_text(note.message, "c++ exception (unknown reason)");
    }
    // Only R objects and plain data live past this point, so R's own exits
    // below skip no destructor.
    if (output_kind == 1) {
        Rf_onintr();
    }
    if (output_kind == 2) {
        output_condition = Rf_protect(note.try_error ? try_error_of(note) : condition_of(note));
        ++protect_count;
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
