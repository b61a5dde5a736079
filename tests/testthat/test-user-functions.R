# The refusal is built and raised with base R's functions: a user's own
# stop(), sys.calls() or evalq(), in the global environment or where
# fibonacci() is called, must not take it over.
hijacked_stop <- function(...) "hijacked"

with_global <- function(name, value, expr) {
  assign(name, value, envir = globalenv())
  on.exit(rm(list = name, envir = globalenv()), add = TRUE)
  expr
}
with_global_stop <- function(expr) with_global("stop", hijacked_stop, expr)

test_that("a user's own stop() does not change the refusal", {
  skip_if(exists("stop", envir = globalenv(), inherits = FALSE),
          "the global environment already has a stop()")
  cases <- list(
    global = function() with_global_stop(tryCatch(fibonacci(1:2), error = identity)),
    local = function() local({
      stop <- hijacked_stop
      tryCatch(fibonacci(1:2), error = identity)
    }),
    caller = function() {
      stop <- hijacked_stop
      tryCatch(fibonacci(1:2), error = identity)
    }
  )
  for (where in names(cases)) {
    cond <- cases[[where]]()
    expect_identical(cond$message, "Expecting a single value: [extent=2].", label = where)
    expect_identical(class(cond),
                     c("Rcpp::not_compatible", "C++Error", "error", "condition"),
                     label = where)
    expect_identical(cond$call, quote(fibonacci(1:2)), label = where)
  }
  expect_false(exists("stop", envir = globalenv(), inherits = FALSE))
})

test_that("a user's own sys.calls() or evalq() does not change the refusal's call", {
  hijackers <- list(
    sys.calls = list(function() stop("hijacked"), function() list(quote(boo()))),
    evalq = list(function(...) stop("hijacked"), function(...) list(quote(boo())))
  )
  for (name in names(hijackers)) {
    skip_if(exists(name, envir = globalenv(), inherits = FALSE),
            paste("the global environment already has", name))
    for (hijacker in hijackers[[name]]) {
      cond <- with_global(name, hijacker, tryCatch(fibonacci(1:2), error = identity))
      expect_identical(cond$message, "Expecting a single value: [extent=2].", label = name)
      expect_identical(cond$call, quote(fibonacci(1:2)), label = name)
    }
    expect_false(exists(name, envir = globalenv(), inherits = FALSE))
  }
})
