test_that("fibonacci() gives F(n), and n below 2 unchanged", {
  cases <- data.frame(
    n        = c(0L, 1L, 2L, 3L, 4L, 5L, 10L, 20L, 46L, -1L, -7L, NA, -.Machine$integer.max),
    expected = c(0L, 1L, 1L, 2L, 3L, 5L, 55L, 6765L, 1836311903L, -1L, -7L, NA,
                 -.Machine$integer.max)
  )
  for (i in seq_len(nrow(cases))) {
    expect_identical(fibonacci(cases$n[i]), cases$expected[i], label = cases$n[i])
  }
})

results_args <- list(1L, 10L, structure(10L, names = "n", dim = 1L, extra = TRUE))

test_that("the result is an integer vector of length 1 without attributes", {
  for (arg in results_args) {
    result <- fibonacci(arg)
    expect_type(result, "integer")
    expect_length(result, 1L)
    expect_null(attributes(result))
  }
})

test_that("the result is a new vector, not the argument", {
  # tracemem() needs an R built with memory profiling.
  skip_if_not(capabilities("profmem"), "R built without memory profiling")
  for (arg in results_args) {
    result <- fibonacci(arg)
    expect_false(identical(tracemem(result), tracemem(arg)))
    untracemem(arg)
    untracemem(result)
  }
})

test_that("n above 46 is refused at once, the result would not fit", {
  # Doubles are truncated towards zero first, so 47.5 is refused as 47.
  cases <- list(
    list(arg = 47L, n = 47L),
    list(arg = 100L, n = 100L),
    list(arg = .Machine$integer.max, n = .Machine$integer.max),
    list(arg = 47, n = 47L),
    list(arg = 47.5, n = 47L),
    list(arg = 2^31 - 0.5, n = .Machine$integer.max)
  )
  for (case in cases) {
    cond <- tryCatch(fibonacci(case$arg), error = identity)
    expect_identical(
      conditionMessage(cond),
      sprintf("fibonacci(%d) does not fit a 32-bit integer; n must be at most 46", case$n),
      label = format(case$arg, digits = 17))
    expect_identical(class(cond),
                     c("std::overflow_error", "C++Error", "error", "condition"))
  }
})

test_that("doubles are truncated, and outside the integer range NA with R's warning", {
  coercion_warning <- "NAs introduced by coercion to integer range"
  cases <- list(
    list(arg = 1.9, expected = 1L, warnings = character()),
    list(arg = -1.9, expected = -1L, warnings = character()),
    list(arg = 20.9, expected = 6765L, warnings = character()),
    list(arg = NaN, expected = NA_integer_, warnings = character()),
    list(arg = 2^31, expected = NA_integer_, warnings = coercion_warning),
    list(arg = 1e10, expected = NA_integer_, warnings = coercion_warning),
    list(arg = Inf, expected = NA_integer_, warnings = coercion_warning),
    list(arg = -2^31, expected = NA_integer_, warnings = coercion_warning),
    list(arg = -Inf, expected = NA_integer_, warnings = coercion_warning)
  )
  for (case in cases) {
    caught <- character()
    result <- withCallingHandlers(
      fibonacci(case$arg),
      warning = function(w) {
        caught <<- c(caught, conditionMessage(w))
        invokeRestart("muffleWarning")
      })
    label <- format(case$arg, digits = 17)
    expect_identical(result, case$expected, label = label)
    expect_identical(caught, case$warnings, label = label)
  }
})
