# One argument of every type that can reach the routine, each with what the
# routine must give: the result, or the condition it raises. Each argument
# is an expression that .Call evaluates itself, so that values R code cannot
# keep in a variable (the empty symbol) reach the routine too.
entry <- Tarnwick:::`_Tarnwick_fibonacci`
not_compatible <- c("Rcpp::not_compatible", "C++Error", "error", "condition")
overflow <- c("std::overflow_error", "C++Error", "error", "condition")
out_of_range <- "NAs introduced by coercion to integer range"
imaginary <- "imaginary parts discarded in coercion"

gives <- function(type, arg, value, warning = NULL) {
  list(type = type, arg = substitute(arg), value = value, warning = warning)
}
fails <- function(type, arg, message, class = not_compatible) {
  list(type = type, arg = substitute(arg), message = message, class = class)
}
refuses_length <- function(type, arg, extent) {
  list(type = type, arg = substitute(arg), class = not_compatible,
       message = sprintf("Expecting a single value: [extent=%s].", extent))
}
refuses_type <- function(type, arg) {
  list(type = type, arg = substitute(arg), class = not_compatible,
       message = sprintf("Not compatible with requested type: [type=%s; target=integer].",
                         type))
}
too_large <- function(n) {
  sprintf("fibonacci(%d) does not fit a 32-bit integer; n must be at most 46", n)
}

dots_of <- function(...) get("...")
frame_of <- function(a) {
  b <- 2
  c <- 3
  environment()
}
classes <- new.env()
point <- methods::setClass("TwPoint", representation(x = "numeric"), where = classes)
count <- methods::setClass("TwCount", contains = "integer", where = classes)

sweep <- list(
  refuses_length("NULL", NULL, 0),
  refuses_type("symbol", quote(expr = )),
  refuses_type("pairlist", pairlist(10L)),
  refuses_length("pairlist", pairlist(1L, 2L, 3L), 3),
  refuses_type("closure", function(x) x),
  refuses_length("environment", emptyenv(), 0),
  refuses_type("environment", list2env(list(n = 10L))),
  refuses_length("environment", frame_of(1), 3),
  refuses_length("environment", baseenv(), length(baseenv())),
  refuses_type("language", quote(g())),
  refuses_length("language", quote(g(1, 2)), 3),
  refuses_type("special", `if`),
  refuses_type("builtin", sum),
  gives("logical", matrix(TRUE), 1L),
  gives("integer", matrix(10L, 1L, 1L), 55L),
  gives("integer", count(10L), 55L),
  gives("integer", factor(NA), NA_integer_),
  gives("double", Inf, NA_integer_, warning = out_of_range),
  gives("double", -Inf, NA_integer_, warning = out_of_range),
  gives("double", 3e9, NA_integer_, warning = out_of_range),
  gives("double", -2^31, NA_integer_, warning = out_of_range),
  gives("double", -2147483647.9, -2147483647L),
  fails("double", 2^31 - 1, too_large(2147483647L), overflow),
  gives("double", as.Date("1970-01-11"), 55L),
  gives("complex", 10+1i, 55L, warning = imaginary),
  gives("complex", complex(real = Inf, imaginary = 1), NA_integer_, warning = out_of_range),
  gives("complex", complex(real = NaN), NA_integer_),
  refuses_length("complex", c(3e9+1i, 2), 2),
  refuses_type("character", NA_character_),
  refuses_length("character", character(0), 0),
  fails("raw", as.raw(255), too_large(255L), overflow),
  refuses_type("...", dots_of(10L)),
  refuses_length("...", dots_of(1L, 2L), 2),
  refuses_type("list", data.frame(n = 10L)),
  refuses_length("list", as.POSIXlt("2020-01-01", tz = "UTC"),
                 length(unclass(as.POSIXlt("2020-01-01", tz = "UTC")))),
  refuses_type("expression", expression(10L)),
  refuses_type("bytecode", compiler::compile(quote(10L))),
  refuses_type("externalptr", new("externalptr")),
  refuses_type("S4", point(x = 10))
)

# Made by the C helper, as R code cannot make them. R's length of a CHARSXP
# is its number of bytes.
native_sweep <- list(
  refuses_type("char", odd_call("objects_charsxp", "7")),
  refuses_length("char", odd_call("objects_charsxp", "10"), 2),
  refuses_type("weakref", odd_call("objects_weakref", new.env()))
)

check_case <- function(case) {
  label <- paste(case$type, deparse1(case$arg))
  expect_identical(typeof(eval(case$arg)), case$type, label = label)
  # Spelt out, so that a failure shows the argument.
  run <- bquote(result <- tryCatch(.Call(entry, .(case$arg)), error = identity))
  if (is.null(case$warning)) {
    eval(bquote(expect_no_warning(.(run))))
  } else {
    eval(bquote(expect_warning(.(run), .(case$warning), fixed = TRUE,
                               class = "simpleWarning")))
  }
  if (is.null(case$message)) {
    expect_identical(result, case$value, label = label)
  } else {
    expect_identical(conditionMessage(result), case$message, label = label)
    expect_identical(class(result), case$class, label = label)
  }
}

test_that("every type of argument gives its result or its refusal", {
  for (case in sweep) check_case(case)
})

test_that("objects that only native code makes are refused by type", {
  for (case in native_sweep) check_case(case)
})

test_that("the sweep holds every type that R can hand to a routine", {
  # ?typeof's list, less "any", which no object has; "promise" has a test
  # of its own below.
  types <- c("NULL", "symbol", "pairlist", "closure", "environment", "promise",
             "language", "special", "builtin", "char", "logical", "integer",
             "double", "complex", "character", "...", "expression", "list",
             "bytecode", "externalptr", "weakref", "raw", "S4")
  swept <- c(vapply(c(sweep, native_sweep), `[[`, "", "type"), "promise")
  expect_setequal(swept, types)
})

test_that("a promise reaches the routine unforced only from native code", {
  env <- new.env()
  delayedAssign("n", {
    forced <- TRUE
    10L
  }, eval.env = env, assign.env = env)
  expect_identical(odd_call("objects_binding_type", env, quote(n)), "promise")
  cond <- tryCatch(odd_call("objects_call_with_binding", env, quote(n)),
                   error = identity)
  expect_identical(conditionMessage(cond),
                   "Not compatible with requested type: [type=promise; target=integer].")
  expect_identical(class(cond), not_compatible)
  expect_false(exists("forced", envir = env, inherits = FALSE))
  # .Call itself evaluates its argument, which forces the promise.
  expect_identical(eval(bquote(.Call(.(entry), n)), env), 55L)
  expect_true(env$forced)
})

test_that("a coercion warning that ends the call still leaves the entry's scope", {
  # Leaving Rcpp's random-number scope writes R's seed, so a seed written
  # shows that the entry's C++ frames were unwound, not jumped over.
  had_seed <- exists(".Random.seed", envir = globalenv(), inherits = FALSE)
  if (had_seed) saved_seed <- get(".Random.seed", envir = globalenv())
  on.exit(if (had_seed) assign(".Random.seed", saved_seed, envir = globalenv()))
  seed_written_by <- function(expr) {
    suppressWarnings(rm(".Random.seed", envir = globalenv()))
    force(expr)
    exists(".Random.seed", envir = globalenv(), inherits = FALSE)
  }
  with_warn_2 <- function(expr) {
    op <- options(warn = 2)
    on.exit(options(op))
    expr
  }
  expect_true(seed_written_by(.Call(entry, 10L)))
  expect_true(seed_written_by(tryCatch(.Call(entry, 1:2), error = identity)))

  expect_true(seed_written_by(
    ended <- tryCatch(.Call(entry, 3e9), warning = conditionMessage)))
  expect_identical(ended, out_of_range)

  expect_true(seed_written_by(
    cond <- tryCatch(with_warn_2(.Call(entry, 10+1i)), error = identity)))
  expect_identical(conditionMessage(cond), paste("(converted from warning)", imaginary))
  expect_identical(class(cond), c("simpleError", "error", "condition"))

  expect_identical(.Call(entry, 10L), 55L)
})
