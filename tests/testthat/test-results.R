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

test_that("the result is a new integer vector of length 1 without attributes", {
  for (arg in list(1L, 10L, structure(10L, names = "n", dim = 1L, extra = TRUE))) {
    result <- fibonacci(arg)
    expect_type(result, "integer")
    expect_length(result, 1L)
    expect_null(attributes(result))
    expect_false(identical(tracemem(result), tracemem(arg)))
    untracemem(arg)
  }
})

test_that("n above 46 is refused at once, the result would not fit", {
  for (n in c(47L, 100L, .Machine$integer.max)) {
    cond <- tryCatch(fibonacci(n), error = identity)
    expect_identical(
      conditionMessage(cond),
      sprintf("fibonacci(%d) does not fit a 32-bit integer; n must be at most 46", n))
    expect_identical(class(cond),
                     c("std::overflow_error", "C++Error", "error", "condition"))
  }
})
