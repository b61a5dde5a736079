routine <- Tarnwick:::`_Tarnwick_fibonacci`

test_that("the library registers one .Call routine of one argument", {
  routines <- getDLLRegisteredRoutines("Tarnwick")
  expect_identical(names(routines$.Call), "_Tarnwick_fibonacci")
  expect_identical(routines$.Call[["_Tarnwick_fibonacci"]]$numParameters, 1L)
  for (interface in c(".C", ".Fortran", ".External")) {
    expect_length(routines[[interface]], 0L)
  }
  expect_false(getLoadedDLLs()[["Tarnwick"]][["dynamicLookup"]])
})

test_that("R refuses calls with the wrong number of arguments", {
  cases <- list(
    list(call = quote(.Call(routine)), count = 0L),
    list(call = quote(.Call(routine, 1L, 2L)), count = 2L)
  )
  for (case in cases) {
    cond <- tryCatch(eval(case$call), error = identity)
    expect_identical(
      conditionMessage(cond),
      sprintf("Incorrect number of arguments (%d), expecting 1 for '_Tarnwick_fibonacci'",
              case$count))
    expect_identical(class(cond), c("simpleError", "error", "condition"))
  }
})

# The names the library defines in its dynamic symbol table, read with nm
# so that the check below does not rely on R's own symbol lookup.
defined_symbols <- function() {
  nm <- Sys.which("nm")
  skip_if(!nzchar(nm), "no nm to read the library's symbol table")
  library_path <- getLoadedDLLs()[["Tarnwick"]][["path"]]
  lines <- system2(nm, c("-D", "--defined-only", shQuote(library_path)), stdout = TRUE)
  fields <- strsplit(trimws(lines), "[[:space:]]+")
  vapply(fields, function(f) f[length(f)], "")
}

test_that("the routine is found by its name and nothing else is", {
  expect_identical(.Call("_Tarnwick_fibonacci", 10L, PACKAGE = "Tarnwick"), 55L)
  defined <- defined_symbols()
  exported <- c("_Z9fibonaccii", "_Z8solutioni", "_Z5hanoiiccc", "_Z4movecc",
                "R_init_Tarnwick")
  # Each one is in the library, so that R failing to find it says something.
  expect_identical(setdiff(c("_Tarnwick_fibonacci", exported), defined), character(0))
  for (symbol in setdiff(defined, "_Tarnwick_fibonacci")) {
    expect_false(is.loaded(symbol, PACKAGE = "Tarnwick"), label = symbol)
    cond <- tryCatch(.Call(symbol, 3L, PACKAGE = "Tarnwick"), error = identity)
    expect_identical(
      conditionMessage(cond),
      sprintf("\"%s\" not available for .Call() for package \"Tarnwick\"", symbol),
      label = symbol)
  }
})
