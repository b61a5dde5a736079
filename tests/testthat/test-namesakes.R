# A library loaded into R's global symbol scope before the package, with
# its own fibonacci(int): the entry function must still call the
# package's. Run in a child R process, where the package is not loaded yet.
test_that("a global namesake of fibonacci() does not take the routine's call over", {
  dir <- tempfile("namesake-")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE), add = TRUE)
  writeLines("int fibonacci(int) { return -12345; }", file.path(dir, "namesake.cpp"))
  library_file <- file.path(dir, paste0("namesake", .Platform$dynlib.ext))
  built <- suppressWarnings(system2(
    file.path(R.home("bin"), "R"), c("CMD", "SHLIB", "-o", shQuote(library_file),
                                     shQuote(file.path(dir, "namesake.cpp"))),
    stdout = TRUE, stderr = TRUE))
  if (!is.null(attr(built, "status"))) skip(paste(c("cannot build the namesake:", built), collapse = "\n"))

  code <- c(
    sprintf("namesake <- dyn.load(%s, local = FALSE)", deparse(library_file)),
    "library(Tarnwick)",
    "cat(is.loaded('_Z9fibonaccii', PACKAGE = 'namesake'), fibonacci(10L), fibonacci(1L), \"\\n\")",
    "cond <- tryCatch(fibonacci(47L), error = identity)",
    "cat(class(cond)[1], \"\\n\")")
  script <- file.path(dir, "namesake.R")
  writeLines(code, script)
  output <- suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"), c("--vanilla", shQuote(script)),
    stdout = TRUE, stderr = TRUE,
    env = paste0("R_LIBS=", shQuote(paste(.libPaths(), collapse = .Platform$path.sep)))))
  expect_null(attr(output, "status"))
  expect_identical(output, c("TRUE 55 1 ", "std::overflow_error "))
})
