# Runs the testthat files of one directory whose names match a pattern, for
# the checks that run R under a tool; stops with an error on any failure.
#   R -f testthat.R --args DIR PATTERN package|none
# package: test the installed Tarnwick, as tests/testthat does.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 3L) stop("usage: testthat.R DIR PATTERN package|none")
installed <- identical(args[3], "package")
testthat::test_dir(args[1], filter = args[2], reporter = "summary",
                   package = if (installed) "Tarnwick",
                   load_package = if (installed) "installed" else "none",
                   stop_on_failure = TRUE)
