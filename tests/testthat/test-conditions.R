test_that("a refusal is a condition list with message, call and cppstack", {
  cond <- tryCatch(fibonacci(1:2), error = identity)
  expect_type(unclass(cond), "list")
  expect_identical(names(unclass(cond)), c("message", "call", "cppstack"))
  expect_identical(cond$message, "Expecting a single value: [extent=2].")
  expect_null(cond$cppstack)
  expect_identical(class(cond),
                   c("Rcpp::not_compatible", "C++Error", "error", "condition"))
})

test_that("the call is that of the innermost R function at the .Call", {
  cases <- list(
    list(expr = quote(fibonacci(1:3)), call = quote(fibonacci(1:3))),
    list(expr = quote(fibonacci("x")), call = quote(fibonacci("x"))),
    list(expr = quote(local(fibonacci(NULL))), call = quote(fibonacci(NULL))),
    list(expr = quote((function(v) fibonacci(v))(47L)), call = quote(fibonacci(v)))
  )
  for (case in cases) {
    cond <- tryCatch(eval(case$expr), error = identity)
    expect_identical(cond$call, case$call)
  }
})

test_that("the user reads the call and the message", {
  result <- try(fibonacci(1:3), silent = TRUE)
  expect_identical(as.character(result),
                   "Error in fibonacci(1:3) : Expecting a single value: [extent=3].\n")
})

test_that("a refusal returns nothing to the caller", {
  value <- "untouched"
  tryCatch(value <- fibonacci(1:2), error = identity)
  expect_identical(value, "untouched")
})

test_that("a .Call made at top level gives a condition without a call", {
  # Only a fresh R process evaluates at top level: any handler adds frames,
  # so R's own report of the error is read instead.
  output <- suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"),
    c("--vanilla", "-e", shQuote(".Call(Tarnwick:::`_Tarnwick_fibonacci`, 1:2)")),
    stdout = TRUE, stderr = TRUE,
    env = paste0("R_LIBS=", shQuote(paste(.libPaths(), collapse = .Platform$path.sep)))))
  expect_identical(output[1], "Error: Expecting a single value: [extent=2].")
})
