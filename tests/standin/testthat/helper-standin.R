# The stand-in build of the entry layer: its fibonacci(n) throws one kind
# of exception for each n of 1 to 6 and gives n + 1000 otherwise.
loadNamespace("Rcpp")  # provides the entry points Rcpp's headers look up
standin_path <- Sys.getenv("TARNWICK_STANDIN")
if (!nzchar(standin_path)) stop("TARNWICK_STANDIN names no stand-in library")
standin_dll <- dyn.load(standin_path)
standin_entry <- getNativeSymbolInfo("_Tarnwick_fibonacci", standin_dll)
fib <- function(n) .Call(standin_entry, n)

throws <- list(rcpp_exception = 1L, unknown = 2L, interruption = 3L,
               longjump = 4L, bad_alloc = 5L, rcpp_exception_without_call = 6L)

# The R error that the long-jump case raises from R through C++.
standin_condition <- structure(
  class = c("standin_error", "error", "condition"),
  list(message = "raised in R", call = quote(standin_raise()))
)
assign("standin_raise", function() stop(standin_condition), envir = globalenv())
