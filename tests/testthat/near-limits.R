# Refusals made at every depth near R's expression limit and near the C
# stack limit, all in this one process: each must end as an R error, with
# the refusal's own message or R's message for the limit it hit, and R
# must go on working afterwards. Prints one line per limit and refusal,
#   near <limit> <refusal> <own> <at limit> <other>
# with the count of descents that ended each way, then "after <value of a
# normal call>".
#   Rscript near-limits.R package|standin
args <- commandArgs(trailingOnly = TRUE)
if (identical(args, "package")) {
  library(Tarnwick)
  call_entry <- fibonacci
  normal <- 10L
  refusals <- list(length = 1:2, type = "a", null = NULL, too_large = 47L)
} else if (identical(args, "standin")) {
  loadNamespace("Rcpp")
  entry <- getNativeSymbolInfo("_Tarnwick_fibonacci", dyn.load(Sys.getenv("TARNWICK_STANDIN")))
  call_entry <- function(n) .Call(entry, n)
  normal <- 10L
  refusals <- list(rcpp_exception = 1L, unknown = 2L, bad_alloc = 5L, length = 1:2)
} else {
  stop("usage: near-limits.R package|standin")
}

limit_messages <- c("evaluation nested too deeply", "C stack usage",
                    "node stack overflow", "protection stack overflow")

own_message <- function(arg) {
  tryCatch(call_entry(arg), error = conditionMessage)
}

# The argument is read at the bottom, not passed down as a promise, whose
# chain of forcings would meet the limit before the call is made.
argument <- NULL
descend <- function(k) if (k == 0) call_entry(argument) else descend(k - 1)

outcome <- function(k, own) {
  message <- tryCatch({
    descend(k)
    NA_character_
  }, error = conditionMessage)
  if (identical(message, own)) "own"
  else if (!is.na(message) && any(startsWith(message, limit_messages))) "limit"
  else "other"
}

# The deepest descent that still returns normally.
deepest <- function() {
  argument <<- normal
  low <- 1
  high <- 2^20
  while (high - low > 1) {
    mid <- (low + high) %/% 2
    ok <- tryCatch({
      descend(mid)
      TRUE
    }, error = function(e) FALSE)
    if (ok) low <- mid else high <- mid
  }
  low
}

scan <- function(limit, depths) {
  for (name in names(refusals)) {
    argument <<- refusals[[name]]
    own <- own_message(argument)
    seen <- vapply(depths, outcome, "", own = own)
    cat(sprintf("near %s %s %d %d %d\n", limit, name, sum(seen == "own"),
                sum(seen == "limit"), sum(seen == "other")))
  }
}

# Each limit is met by descents from well above the deepest one that
# still returns normally to just below it.
near <- function(limit, expressions, above) {
  old <- options(expressions = expressions)
  on.exit(options(old))
  depth <- deepest()
  scan(limit, seq(max(1, depth - above), depth + 2))
}
near("expressions", expressions = 200, above = 40)
# The C stack, with the expression limit out of reach.
near("cstack", expressions = 500000, above = 150)

cat("after ", call_entry(normal), "\n", sep = "")
