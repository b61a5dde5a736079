test_that("many calls leave the protection stack balanced and memory flat", {
  # R checks the protection stack after a .Call that it evaluates itself,
  # not in byte code, so neither the calls nor their caller are compiled.
  old_jit <- compiler::enableJIT(0)
  on.exit(compiler::enableJIT(old_jit), add = TRUE)
  entry <- Tarnwick:::`_Tarnwick_fibonacci`
  call_entry <- function(n) .Call(entry, n)
  args <- list(10L, 1:2, "a", 20, NULL, 47L, TRUE, 2.5 + 0i)
  round <- function() {
    messages <- capture.output(type = "message", {
      for (i in 1:10000) {
        tryCatch(call_entry(args[[i %% length(args) + 1L]]), error = identity)
      }
    })
    list(messages = messages, used = gc(full = TRUE)[, "used"])
  }
  rounds <- list(round(), round(), round())  # the first one warms up
  for (r in rounds) expect_false(any(grepl("stack imbalance", r$messages)))
  expect_lt(max(abs(rounds[[3]]$used - rounds[[2]]$used)), 100)
  expect_identical(fibonacci(10L), 55L)
})

test_that("results stay right under gctorture", {
  road <- function() {
    list(fibonacci(10L), fibonacci(2.5), fibonacci(NA),
         tryCatch(fibonacci(1:2), error = identity),
         tryCatch(fibonacci("a"), error = identity),
         tryCatch(fibonacci(47L), error = identity))
  }
  expected <- road()
  # A failure inside must not leave the rest of the run under torture.
  on.exit(gctorture(FALSE), add = TRUE)
  gctorture(TRUE)
  tortured <- road()
  gctorture(FALSE)
  expect_identical(tortured, expected)
})
