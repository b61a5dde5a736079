# The refusal is raised with base R's stop(): a user's own stop(), in the
# global environment or where fibonacci() is called, must not take it over.
hijacked_stop <- function(...) "hijacked"

with_global_stop <- function(expr) {
  assign("stop", hijacked_stop, envir = globalenv())
  on.exit(rm("stop", envir = globalenv()), add = TRUE)
  expr
}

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
