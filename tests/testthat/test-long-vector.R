# A vector longer than R_LEN_T_MAX, whose length R's Rf_length() cannot
# give: the routine refuses it by its length like any other.
available_bytes <- function() {
  meminfo <- tryCatch(readLines("/proc/meminfo"), error = function(e) character())
  line <- grep("^MemAvailable:", meminfo, value = TRUE)
  if (length(line) != 1L) return(NA_real_)
  as.numeric(sub("^MemAvailable:[[:space:]]+([0-9]+) kB$", "\\1", line)) * 1024
}

test_that("a long vector is refused with its length", {
  # 2 GiB is too much for a check on a shared machine; make test runs it.
  skip_on_cran()
  extent <- 2^31
  free <- available_bytes()
  skip_if(is.na(free), "no MemAvailable in /proc/meminfo to judge free memory by")
  skip_if(free < extent + 2^30,
          sprintf("raw(2^31) needs 3 GiB of free memory; %.1f GiB available", free / 2^30))
  long <- raw(extent)
  on.exit({
    rm(long)
    gc()
  })
  cond <- tryCatch(fibonacci(long), error = identity)
  expect_identical(conditionMessage(cond),
                   "Expecting a single value: [extent=2147483648].")
  expect_identical(class(cond),
                   c("Rcpp::not_compatible", "C++Error", "error", "condition"))
  expect_identical(cond$call, quote(fibonacci(long)))
  expect_identical(fibonacci(10L), 55L)
})
