# Builds helper-objects.c once per R session, into tempdir(); the tests that
# need it skip when no C compiler is at hand.
odd_objects <- local({
  dll <- NULL
  function() {
    if (is.null(dll)) {
      dir <- tempfile("odd-objects-")
      dir.create(dir)
      file.copy(test_path("helper-objects.c"), dir)
      library_file <- paste0("odd_objects", .Platform$dynlib.ext)
      owd <- setwd(dir)
      on.exit(setwd(owd))
      output <- suppressWarnings(system2(
        file.path(R.home("bin"), "R"),
        c("CMD", "SHLIB", "-o", library_file, "helper-objects.c"),
        stdout = TRUE, stderr = TRUE))
      status <- attr(output, "status")
      if (!is.null(status) && status != 0L) {
        skip(paste(c("cannot build the C helper:", utils::tail(output, 3L)),
                   collapse = "\n"))
      }
      dll <<- dyn.load(file.path(dir, library_file))
    }
    dll
  }
})

odd_call <- function(name, ...) {
  .Call(getNativeSymbolInfo(name, odd_objects()), ...)
}
