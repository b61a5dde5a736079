# Every catch clause's failure, made near R's limits in a child R process
# (the script is the package tests' own), so that a crash fails this test.
test_that("failures of every kind near R's limits are R errors and R goes on", {
  script <- normalizePath(file.path("..", "..", "testthat", "near-limits.R"))
  output <- suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"), c("--vanilla", shQuote(script), "standin"),
    stdout = TRUE, stderr = TRUE))
  expect_null(attr(output, "status"))
  expect_identical(utils::tail(output, 1L), "after 1010")
  counts <- utils::read.table(text = grep("^near ", output, value = TRUE),
                              col.names = c("near", "limit", "refusal", "own", "at_limit", "other"))
  expect_setequal(counts$refusal, c("rcpp_exception", "unknown", "bad_alloc", "length"))
  expect_true(all(counts$other == 0), label = paste(output, collapse = "\n"))
  expect_true(all(counts$own > 0 & counts$at_limit > 0), label = paste(output, collapse = "\n"))
})
