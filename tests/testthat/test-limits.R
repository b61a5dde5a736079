# Refusals near R's limits run in a child R process, so that a crash fails
# this test instead of ending the test run.
test_that("a refusal at any depth near R's limits is an R error and R goes on", {
  rscript <- file.path(R.home("bin"), "Rscript")
  output <- suppressWarnings(system2(
    rscript, c("--vanilla", shQuote(test_path("near-limits.R")), "package"),
    stdout = TRUE, stderr = TRUE,
    env = paste0("R_LIBS=", shQuote(paste(.libPaths(), collapse = .Platform$path.sep)))))
  expect_null(attr(output, "status"))
  expect_identical(utils::tail(output, 1L), "after 55")
  counts <- utils::read.table(text = grep("^near ", output, value = TRUE),
                              col.names = c("near", "limit", "refusal", "own", "at_limit", "other"))
  expect_setequal(counts$limit, c("expressions", "cstack"))
  expect_setequal(counts$refusal, c("length", "type", "null", "too_large"))
  # Every descent ended with the refusal's own error or R's error for the
  # limit, and each limit was reached both before and within the failure.
  expect_true(all(counts$other == 0), label = paste(output, collapse = "\n"))
  expect_true(all(counts$own > 0 & counts$at_limit > 0), label = paste(output, collapse = "\n"))
})
