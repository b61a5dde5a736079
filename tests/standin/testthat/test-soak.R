# Many calls in one R process through the stand-in: results, refusals and
# every catch clause in turn must leave nothing behind.
# One round: each catch clause once, between good arguments and refusals.
length_refusal <- c("Rcpp::not_compatible", "Expecting a single value: [extent=2].")
type_refusal <- c("Rcpp::not_compatible",
                  "Not compatible with requested type: [type=character; target=integer].")
soak_cases <- list(
  list(n = 7L, expected = 1007L),
  list(n = 1:2, expected = length_refusal),
  list(n = throws$rcpp_exception, expected = c("Rcpp::exception", "thrown by the stand-in")),
  list(n = 7.5, expected = 1007L),
  list(n = "7", expected = type_refusal),
  list(n = throws$unknown, expected = c("simpleError", "c++ exception (unknown reason)")),
  list(n = as.raw(9), expected = 1009L),
  list(n = NULL, expected = c("Rcpp::not_compatible", "Expecting a single value: [extent=0].")),
  list(n = throws$interruption, expected = "interrupt"),
  list(n = NA, expected = -2147482648L),  # NA, the least int, plus 1000
  list(n = list(7L), expected = c("Rcpp::not_compatible",
                                  "Not compatible with requested type: [type=list; target=integer].")),
  list(n = throws$longjump, expected = c("standin_error", "raised in R")),
  list(n = 8+0i, expected = 1008L),
  list(n = c("a", "b"), expected = length_refusal),
  list(n = throws$bad_alloc, expected = c("std::bad_alloc", "std::bad_alloc"))
)

test_that("100,000 calls keep memory flat and the protection stack balanced", {
  # R checks the protection stack after a .Call that it evaluates itself,
  # but not in byte code: the calls below must not be compiled.
  old_jit <- compiler::enableJIT(0)
  on.exit(compiler::enableJIT(old_jit), add = TRUE)
  call_entry <- function(n) .Call(standin_entry, n)
  outcome <- function(n) {
    tryCatch(call_entry(n),
             error = function(e) c(class(e)[[1]], conditionMessage(e)),
             interrupt = function(c) "interrupt")
  }
  calls <- function(count) {
    wrong <- 0L
    for (i in seq_len(count)) {
      case <- soak_cases[[i %% length(soak_cases) + 1L]]
      if (!identical(outcome(case$n), case$expected)) wrong <- wrong + 1L
    }
    wrong
  }

  messages <- capture.output(type = "message", {
    warm_up_wrong <- calls(1000L)
    before <- gc(full = TRUE)[, "used"]
    wrong <- calls(100000L)
    after <- gc(full = TRUE)[, "used"]
  })

  expect_identical(c(warm_up_wrong, wrong), c(0L, 0L))
  expect_false(any(grepl("stack imbalance", messages, fixed = TRUE)))
  # One cell kept per call of any one case would be over 6,000.
  expect_lt(after[["Ncells"]] - before[["Ncells"]], 500)
  expect_lt(after[["Vcells"]] - before[["Vcells"]], 500)

  for (case in soak_cases) expect_identical(outcome(case$n), case$expected)
  expect_identical(fib(8L), 1008L)
})
