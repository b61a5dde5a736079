# Calls of the .Call entry: the road, every refusal and, through the stand-in
# library, every catch clause. Each call's outcome is checked against what
# it must be; with "torture" every call is made again under gctorture(TRUE)
# and must give an identical outcome. Exits with status 1 on any mismatch
# or on a protection-stack imbalance.
#   R -f road.R --args package|standin [torture]
# package: the installed Tarnwick (R_LIBS); standin: the library named by
# TARNWICK_STANDIN.
args <- commandArgs(trailingOnly = TRUE)
target <- args[1]
torture <- "torture" %in% args

# R reports a protection-stack imbalance only after a .Call that the AST
# interpreter evaluates, so nothing here may be byte-compiled.
invisible(compiler::enableJIT(0))

if (identical(target, "package")) {
  loadNamespace("Tarnwick")
  entry <- getNativeSymbolInfo("_Tarnwick_fibonacci", "Tarnwick")
} else if (identical(target, "standin")) {
  loadNamespace("Rcpp")
  entry <- getNativeSymbolInfo("_Tarnwick_fibonacci", dyn.load(Sys.getenv("TARNWICK_STANDIN")))
} else {
  stop("usage: road.R package|standin [torture]")
}
call_entry <- function(n) .Call(entry, n)

standin_condition <- structure(
  class = c("standin_error", "error", "condition"),
  list(message = "raised in R", call = quote(standin_raise())))
standin_raise <- function() stop(standin_condition)

not_compatible <- c("Rcpp::not_compatible", "C++Error", "error", "condition")
overflow <- c("std::overflow_error", "C++Error", "error", "condition")
single <- function(extent) sprintf("Expecting a single value: [extent=%s].", extent)
type_of <- function(type) {
  sprintf("Not compatible with requested type: [type=%s; target=integer].", type)
}
too_large <- function(n) {
  sprintf("fibonacci(%d) does not fit a 32-bit integer; n must be at most 46", n)
}
out_of_range <- "NAs introduced by coercion to integer range"

# The outcome of one call: its value or condition, and R's warnings.
outcome <- function(n) {
  warnings <- character()
  result <- withCallingHandlers(
    tryCatch(call_entry(n), error = identity, interrupt = identity),
    warning = function(w) {
      warnings <<- c(warnings, conditionMessage(w))
      invokeRestart("muffleWarning")
    })
  # The native stack trace lists return addresses inside R, which depend on
  # how R got to the call; only its presence and its class are compared.
  if (is.list(result) && !is.null(result$cppstack)) {
    result$cppstack <- class(result$cppstack)
  }
  list(result = result, warnings = warnings)
}

value <- function(arg, expected, warnings = character()) {
  list(arg = arg, check = function(o) identical(o$result, expected) &&
         identical(o$warnings, warnings))
}
condition <- function(arg, message, class) {
  list(arg = arg, check = function(o) {
    inherits(o$result, "condition") && identical(o$warnings, character()) &&
      identical(conditionMessage(o$result), message) &&
      identical(class(o$result), class) &&
      identical(conditionCall(o$result), quote(call_entry(n)))
  })
}

package_cases <- list(
  value(10L, 55L), value(0L, 0L), value(1L, 1L), value(46L, 1836311903L),
  value(-7L, -7L), value(NA_integer_, NA_integer_), value(TRUE, 1L),
  value(10.9, 55L), value(10+0i, 55L), value(as.raw(10), 55L),
  value(factor("j", levels = letters[1:10]), 55L), value(c(n = 10L), 55L),
  value(matrix(10), 55L),
  value(3e9, NA_integer_, out_of_range),
  value(10+1i, 55L, "imaginary parts discarded in coercion"),
  condition(NULL, single(0), not_compatible),
  condition(integer(0), single(0), not_compatible),
  condition(1:2, single(2), not_compatible),
  condition(c("a", "b", "c"), single(3), not_compatible),
  condition(emptyenv(), single(0), not_compatible),
  condition("10", type_of("character"), not_compatible),
  condition(list(10L), type_of("list"), not_compatible),
  condition(quote(n), type_of("symbol"), not_compatible),
  condition(function(x) x, type_of("closure"), not_compatible),
  condition(list2env(list(n = 10L)), type_of("environment"), not_compatible),
  condition(expression(10L), type_of("expression"), not_compatible),
  condition(new("externalptr"), type_of("externalptr"), not_compatible),
  condition(47L, too_large(47L), overflow),
  condition(.Machine$integer.max, too_large(.Machine$integer.max), overflow)
)

standin_cases <- list(
  value(7L, 1007L),
  value(7.5, 1007L),
  condition(1:2, single(2), not_compatible),
  condition("7", type_of("character"), not_compatible),
  condition(1L, "thrown by the stand-in",
            c("Rcpp::exception", "C++Error", "error", "condition")),
  list(arg = 2L, check = function(o) {
    identical(conditionMessage(o$result), "c++ exception (unknown reason)") &&
      identical(class(o$result), c("simpleError", "error", "condition"))
  }),
  list(arg = 3L, check = function(o) identical(class(o$result), c("interrupt", "condition"))),
  list(arg = 4L, check = function(o) identical(o$result, standin_condition)),
  condition(5L, "std::bad_alloc", c("std::bad_alloc", "C++Error", "error", "condition"))
)

cases <- if (target == "package") package_cases else standin_cases

# A long vector, when the machine can hold one beside R.
meminfo <- grep("^MemAvailable:", readLines("/proc/meminfo"), value = TRUE)
available <- as.numeric(gsub("[^0-9]", "", meminfo)) * 1024
long_vector <- target == "package" && length(available) == 1L && available > 6 * 2^30

run <- function() {
  outcomes <- lapply(cases, function(case) outcome(case$arg))
  if (long_vector) {
    long <- raw(2^31)
    outcomes$long <- outcome(long)
    rm(long)
    invisible(gc())
  }
  outcomes
}

failures <- character()
messages <- textConnection("stderr_lines", "w", local = TRUE)
sink(messages, type = "message")
plain <- run()
if (torture) {
  gctorture(TRUE)
  tortured <- run()
  gctorture(FALSE)
}
sink(type = "message")
close(messages)
writeLines(stderr_lines, stderr())

for (i in seq_along(cases)) {
  if (!isTRUE(cases[[i]]$check(plain[[i]]))) {
    failures <- c(failures, paste("wrong outcome for", deparse1(cases[[i]]$arg)))
  }
}
if (long_vector && !isTRUE(condition(NULL, single(2^31), not_compatible)$check(plain$long))) {
  failures <- c(failures, "wrong outcome for raw(2^31)")
}
if (torture) {
  for (i in seq_along(plain)) {
    if (!identical(plain[[i]], tortured[[i]])) {
      failures <- c(failures, paste("outcome differs under gctorture:",
                                    deparse1(if (i <= length(cases)) cases[[i]]$arg else "raw(2^31)")))
    }
  }
}
if (any(grepl("stack imbalance", stderr_lines, fixed = TRUE))) {
  failures <- c(failures, "the protection stack was left unbalanced")
}
cat(sprintf("road.R %s%s: %d calls%s, %d failures\n", target, if (torture) " torture" else "",
            length(plain) * (1 + torture), if (long_vector) " (one with raw(2^31))" else "",
            length(failures)))
if (length(failures)) {
  writeLines(failures, stderr())
  quit(status = 1)
}
