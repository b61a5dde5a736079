test_that("values of length 1 convert as R coerces them to integer", {
  cases <- list(
    list(arg = 10L, expected = 55L),
    list(arg = TRUE, expected = 1L),
    list(arg = FALSE, expected = 0L),
    list(arg = NA, expected = NA_integer_),
    list(arg = 10.9, expected = 55L),
    list(arg = -0.5, expected = 0L),
    list(arg = NA_real_, expected = NA_integer_),
    list(arg = NaN, expected = NA_integer_),
    list(arg = complex(real = 10), expected = 55L),
    list(arg = NA_complex_, expected = NA_integer_),
    list(arg = as.raw(10), expected = 55L),
    list(arg = factor("j", levels = letters[1:10]), expected = 55L),
    list(arg = c(ten = 10L), expected = 55L),
    list(arg = matrix(10), expected = 55L),
    list(arg = structure(10L, class = "some_class"), expected = 55L)
  )
  for (case in cases) {
    expect_identical(fibonacci(case$arg), case$expected,
                     label = deparse(case$arg))
  }
})

expect_refusal <- function(arg, message) {
  cond <- tryCatch(fibonacci(arg), error = identity)
  expect_identical(conditionMessage(cond), message, label = deparse(arg))
  expect_identical(class(cond),
                   c("Rcpp::not_compatible", "C++Error", "error", "condition"))
}

test_that("a length other than 1 is refused before the type is looked at", {
  cases <- list(
    list(arg = NULL, extent = 0L),
    list(arg = integer(0), extent = 0L),
    list(arg = 1:2, extent = 2L),
    list(arg = c("a", "b", "c"), extent = 3L),
    list(arg = list(), extent = 0L),
    list(arg = list(1L, 2L), extent = 2L)
  )
  for (case in cases) {
    expect_refusal(case$arg,
                   sprintf("Expecting a single value: [extent=%d].", case$extent))
  }
})

test_that("a type that does not convert to integer is refused", {
  cases <- list(
    list(arg = "10", type = "character"),
    list(arg = list(10L), type = "list"),
    list(arg = quote(n), type = "symbol")
  )
  for (case in cases) {
    expect_refusal(
      case$arg,
      sprintf("Not compatible with requested type: [type=%s; target=integer].",
              case$type))
  }
})
