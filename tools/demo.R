# The main job: R asks the package for a few Fibonacci numbers.
library(Tarnwick)

for (n in c(0L, 1L, 10L, 20L, 30L, 46L)) {
    cat(sprintf("fibonacci(%d) = %d\n", n, fibonacci(n)))
}

cat("\nA bad argument is an R error:\n")
try(fibonacci(1:3), outFile = stdout())
cond <- tryCatch(fibonacci(1:3), error = identity)
cat("its class:", class(cond), "\n")
