# Peak and current resident size of a fresh R process around loops of
# 100,000 calls of Tarnwick::fibonacci(1L). Prints "after VmHWM VmRSS" in kB.
library(Tarnwick)

status_kb <- function(field) {
    line <- grep(paste0("^", field, ":"), readLines("/proc/self/status"), value = TRUE)
    as.numeric(sub("^[^0-9]*([0-9]+).*$", "\\1", line))
}
report <- function(after) cat(after, status_kb("VmHWM"), status_kb("VmRSS"), "\n")

fib <- Tarnwick::fibonacci
loop <- compiler::cmpfun(function(calls) {
    for (i in seq_len(calls)) fib(1L)
    invisible(NULL)
})

loop(1000)
report("start")
for (r in 1:8) {
    loop(100000)
    report(r)
}
