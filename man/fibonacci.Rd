\name{fibonacci}
\alias{fibonacci}
\title{Fibonacci Number by Plain Recursion}
\description{
  Computes the Fibonacci number of one value in compiled code, by the
  plain double recursion \eqn{F(n) = F(n-1) + F(n-2)}, without memoisation.
}
\usage{
fibonacci(n)
}
\arguments{
  \item{n}{a single value that converts to an integer: an integer, or a
    logical, double, complex or raw value, which is coerced as
    \code{as.integer} would coerce it. Attributes are ignored, so a factor
    gives its integer code.}
}
\details{
  Values of \code{n} below 2, \code{NA} included, are returned unchanged;
  negative values are not mapped onto the sequence. The time grows by the
  golden ratio with each unit of \code{n}. Results are exact up to
  \code{n = 46}, the largest Fibonacci number below \eqn{2^{31}}{2^31}.

  A double (or the real part of a complex value) is truncated towards
  zero, so \code{fibonacci(1.9)} is 1 and \code{fibonacci(46.9)} is
  \code{fibonacci(46)}. A double outside the integer range
  (\eqn{n \ge 2^{31}}{n >= 2^31} or \eqn{n \le -2^{31}}{n <= -2^31},
  \code{Inf} and \code{-Inf} included) becomes \code{NA} through R's
  coercion, with R's warning \dQuote{NAs introduced by coercion to integer
  range}, and so comes back as \code{NA}; \code{NaN} becomes \code{NA}
  without a warning. An integer above 46, or a double that truncates to
  one (47 up to \eqn{2^{31} - 1}{2^31 - 1}), is refused.
}
\value{
  A new integer vector of length 1 without attributes.
}
\section{Errors}{
  Every refusal is an R error whose condition has the elements
  \code{message}, \code{call} and \code{cppstack}, and the classes of the
  C++ exception, \code{"C++Error"}, \code{"error"} and \code{"condition"}:
  \describe{
    \item{\code{Rcpp::not_compatible}}{\code{n} does not have length 1
      (\dQuote{Expecting a single value: [extent=2].}), or its type does not
      convert to an integer (\dQuote{Not compatible with requested type:
      [type=character; target=integer].}).}
    \item{\code{std::overflow_error}}{\code{n} is above 46 after the
      coercion (\dQuote{fibonacci(47) does not fit a 32-bit integer; n must
      be at most 46}).}
  }
}
\examples{
fibonacci(10L)
fibonacci(20)
fibonacci(1.9)
fibonacci(NA)
fibonacci(1e10)  # NA, with R's coercion warning
cond <- tryCatch(fibonacci(1:3), error = identity)
class(cond)
conditionMessage(cond)
}
