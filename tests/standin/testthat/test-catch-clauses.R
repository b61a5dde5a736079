test_that("the normal road returns what fibonacci() gives", {
  expect_identical(fib(7L), 1007L)
})

test_that("exceptions become R conditions of their type", {
  cases <- list(
    list(n = throws$rcpp_exception, message = "thrown by the stand-in",
         class = "Rcpp::exception"),
    list(n = throws$bad_alloc, message = "std::bad_alloc",
         class = "std::bad_alloc")
  )
  for (case in cases) {
    cond <- tryCatch(fib(case$n), error = identity)
    expect_identical(conditionMessage(cond), case$message)
    expect_identical(class(cond), c(case$class, "C++Error", "error", "condition"))
    expect_identical(names(unclass(cond)), c("message", "call", "cppstack"))
    expect_identical(cond$call, quote(fib(case$n)))
  }
})

test_that("an Rcpp::exception carries the native stack trace it recorded", {
  cond <- tryCatch(fib(throws$rcpp_exception), error = identity)
  expect_s3_class(cond$cppstack, "Rcpp_stack_trace")
  # the trace is handed over once, not left behind for the next condition
  expect_null(tryCatch(fib(throws$bad_alloc), error = identity)$cppstack)
})

test_that("an Rcpp::exception that asks for no call carries neither call nor trace", {
  cond <- tryCatch(fib(throws$rcpp_exception_without_call), error = identity)
  expect_identical(conditionMessage(cond), "thrown without a call")
  expect_identical(class(cond), c("Rcpp::exception", "C++Error", "error", "condition"))
  expect_null(cond$call)
  expect_null(cond$cppstack)
})

test_that("an exception of unknown kind is an error of unknown reason", {
  cond <- tryCatch(fib(throws$unknown), error = identity)
  expect_identical(conditionMessage(cond), "c++ exception (unknown reason)")
  expect_identical(class(cond), c("simpleError", "error", "condition"))
  # base R's simpleError(), whatever the global environment defines
  assign("simpleError", function(...) stop("hijacked"), envir = globalenv())
  on.exit(rm("simpleError", envir = globalenv()), add = TRUE)
  expect_identical(tryCatch(fib(throws$unknown), error = identity), cond)
})

test_that("an R error carried through C++ is resumed unchanged", {
  cond <- tryCatch(fib(throws$longjump), error = identity)
  expect_identical(cond, standin_condition)
  # the road is intact afterwards, and the carrier was released only once
  gc()
  expect_identical(fib(8L), 1008L)
})

test_that("Rcpp's interruption signal becomes an R interrupt", {
  result <- tryCatch(fib(throws$interruption), interrupt = function(c) "interrupted")
  expect_identical(result, "interrupted")
})

test_that("with interrupts suspended, the entry returns NULL and R interrupts later", {
  value <- "unset"
  outcome <- tryCatch({
    suspendInterrupts(value <- fib(throws$interruption))
    for (i in 1:10) Sys.sleep(0.001)  # a point where R handles the interrupt
    "no interrupt"
  }, interrupt = function(c) "interrupted")
  expect_null(value)
  expect_identical(outcome, "interrupted")
})

test_that("should stop() return, the entry returns NULL with its stack balanced", {
  base_stop <- get("stop", envir = baseenv())
  unlockBinding("stop", baseenv())
  assign("stop", function(...) invisible(NULL), envir = baseenv())
  messages <- capture.output(type = "message", {
    values <- lapply(c(throws$rcpp_exception, throws$unknown, throws$bad_alloc), fib)
  })
  assign("stop", base_stop, envir = baseenv())
  lockBinding("stop", baseenv())
  expect_identical(values, list(NULL, NULL, NULL))
  expect_false(any(grepl("stack imbalance", messages)))
})
