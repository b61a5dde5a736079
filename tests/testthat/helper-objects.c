/* Objects that R code cannot make or cannot hand over unchanged: a CHARSXP,
 * a weak reference, and an unforced promise passed straight to the entry
 * function, the way a native caller could. */
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

/* The CHARSXP that holds the first string of x. */
SEXP objects_charsxp(SEXP x) {
    return STRING_ELT(x, 0);
}

/* A weak reference with key and value x (an environment). */
SEXP objects_weakref(SEXP x) {
    return R_MakeWeakRef(x, x, R_NilValue, FALSE);
}

/* Calls _Tarnwick_fibonacci directly with the binding of symbol in env as
 * it stands, which for delayedAssign() is a promise not yet forced; R's own
 * .Call would have forced it. */
SEXP objects_call_with_binding(SEXP env, SEXP symbol) {
    DL_FUNC fun = R_FindSymbol("_Tarnwick_fibonacci", "Tarnwick", NULL);
    if (fun == NULL) Rf_error("_Tarnwick_fibonacci is not registered");
    SEXP (*entry)(SEXP) = (SEXP (*)(SEXP)) fun;
    return entry(Rf_findVarInFrame(env, symbol));
}

/* The type of the binding of symbol in env, without forcing a promise. */
SEXP objects_binding_type(SEXP env, SEXP symbol) {
    return Rf_mkString(Rf_type2char(TYPEOF(Rf_findVarInFrame(env, symbol))));
}
