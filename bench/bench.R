# Speed of Tarnwick as ratios against peers measured in the same run.
# Run from the repository root with the package on R_LIBS (make bench).
# Each ratio is the median of per-round ratios, in rounds in which ours and
# the peer alternate in order; absolute times are shown for information only. Nothing here
# fails on a slow machine: a missed target is printed, not raised.

suppressPackageStartupMessages({
    library(bench)
    library(Rcpp)
    library(Tarnwick)
})

# --update also copies the figure to bench/fibonacci.png (make bench UPDATE=1);
# otherwise all output stays under build/bench.
args <- commandArgs(trailingOnly = TRUE)
if (!all(args %in% "--update")) stop("usage: Rscript bench/bench.R [--update]")
update <- "--update" %in% args

script <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE))
root <- normalizePath(file.path(dirname(script[1]), ".."))
peers <- file.path(root, "bench", "peers")
src <- file.path(root, "src")
out <- file.path(root, "build", "bench")
unlink(out, recursive = TRUE)
dir.create(out, recursive = TRUE, showWarnings = FALSE)
started <- Sys.time()

say <- function(...) cat(..., "\n", sep = "")
r_bin <- file.path(R.home("bin"), "R")
r_config <- function(var) system2(r_bin, c("CMD", "config", var), stdout = TRUE)
run <- function(cmd) {
    status <- system(cmd)
    if (status != 0) stop("command failed (", status, "): ", cmd)
}

# ---------------------------------------------------------------------------
# Peers

# Native programs without R, built with R's own compilers and flags, as R
# builds the package's sources. Built in a forked process meanwhile.
cxx <- paste(r_config("CXX"), r_config("CXXFLAGS"), r_config("CXXPICFLAGS"))
cc <- paste(r_config("CC"), r_config("CFLAGS"))
native <- file.path(out, "native")
dir.create(native)
nat <- function(name) file.path(native, name)
build_native <- function() {
    inc <- paste0("-I", shQuote(c(src, file.path(root, "inst", "include"))), collapse = " ")
    obj <- function(source, object, extra = "")
        sprintf("%s %s %s -c %s -o %s", cxx, extra, inc, shQuote(source), shQuote(nat(object)))
    link <- function(program, ...)
        sprintf("%s -o %s %s", cxx, shQuote(nat(program)), paste(shQuote(nat(c(...))), collapse = " "))
    steps <- list(
        c(obj(file.path(src, "fibonacci.cpp"), "fibonacci.o"),
          obj(file.path(peers, "fib_plain.cpp"), "fib_plain.o"),
          obj(file.path(peers, "fib_native.cpp"), "fib_native.o"),
          link("fib_native", "fib_native.o", "fibonacci.o", "fib_plain.o"),
          # The same objects in the other order, to tell code placement
          # from the guard.
          link("fib_native_swapped", "fib_native.o", "fib_plain.o", "fibonacci.o")),
        c(obj(file.path(src, "fibonacci.cpp"), "fibonacci_counted.o", "-finstrument-functions"),
          obj(file.path(peers, "fib_count.cpp"), "fib_count.o"),
          link("fib_count", "fib_count.o", "fibonacci_counted.o")),
        c(obj(file.path(src, "hanoi.cpp"), "hanoi.o"),
          obj(file.path(peers, "hanoi_driver.cpp"), "hanoi_driver.o"),
          link("hanoi_driver", "hanoi_driver.o", "hanoi.o")),
        sprintf("%s -o %s %s", cc, shQuote(nat("hanoi_printf")), shQuote(file.path(peers, "hanoi_printf.c"))),
        sprintf("%s -o %s %s", cc, shQuote(nat("hanoi_stdio")), shQuote(file.path(peers, "hanoi_stdio.c"))),
        # The bare .Call peer, by R CMD SHLIB in a directory of its own.
        sprintf("cd %s && cp %s . && %s CMD SHLIB -o fib_call.so fib_call.c >shlib.log 2>&1",
                shQuote(nat("call")), shQuote(file.path(peers, "fib_call.c")), shQuote(r_bin)))
    dir.create(nat("call"))
    status <- parallel::mclapply(steps, function(cmds) {
        for (cmd in cmds) if (system(cmd) != 0) return(cmd)
        ""
    }, mc.cores = length(steps))
    unlist(status)
}
native_job <- parallel::mcparallel(build_native())

# Rcpp peer: the guard-free recursion through a function that Rcpp
# generates, with Rcpp's defaults as the package is built.
rcpp_code <- function(name) {
    lines <- readLines(file.path(peers, "fib_rcpp.cpp"))
    paste(gsub("FIB_NAME", name, lines[!grepl("^//", lines)]), collapse = "\n")
}
cache <- file.path(out, "rcpp")
cppFunction(rcpp_code("fib_rcpp"), cacheDir = cache, rebuild = TRUE)

failed <- parallel::mccollect(native_job)[[1]]
if (inherits(failed, "try-error")) stop(failed)
if (any(nzchar(failed))) stop("build failed: ", paste(failed[nzchar(failed)], collapse = "; "))

# The bare .Call peers get a closure of the shape that Rcpp generates: the
# routine's address in the body, byte-compiled as R's JIT compiles Rcpp's,
# so only the native side differs.
call_closure <- function(address) {
    f <- function(n) NULL
    body(f) <- call(".Call", address, quote(n))
    environment(f) <- globalenv()
    compiler::cmpfun(f)
}
dll <- dyn.load(nat("call/fib_call.so"))
fib_c <- call_closure(getNativeSymbolInfo("fib_call", dll)$address)
fib_c_rng <- call_closure(getNativeSymbolInfo("fib_call_rng", dll)$address)

fib_ours <- Tarnwick::fibonacci
# The package's own routine through the closure shape above, to tell the R
# wrapper's share from the entry function's.
fib_ours_direct <- call_closure(getNativeSymbolInfo("_Tarnwick_fibonacci", "Tarnwick")$address)

fib_r <- function(n) if (n <= 1L) n else fib_r(n - 1L) + fib_r(n - 2L)
fib_r <- compiler::cmpfun(fib_r)

fib_exact <- function(n) { a <- 0; b <- 1; for (i in seq_len(n)) { t <- a + b; a <- b; b <- t }; a }
evaluations <- function(n) 2 * fib_exact(n + 1) - 1

for (n in c(0L, 1L, 10L, 30L))
    stopifnot(fib_ours(n) == fib_rcpp(n), fib_ours(n) == fib_c(n), fib_ours(n) == fib_c_rng(n), fib_ours(n) == fib_r(n),
              fib_ours(n) == fib_ours_direct(n))
say("peers built in ", format(round(difftime(Sys.time(), started, units = "secs"), 1)))

# ---------------------------------------------------------------------------
# Measuring

# Median seconds of each expression per round; the order turns round by
# round, so no expression always runs first or last.
rounds_of <- function(exprs, rounds, iterations, offset = 0) {
    res <- matrix(NA_real_, rounds, length(exprs), dimnames = list(NULL, names(exprs)))
    for (r in seq_len(rounds) + offset) {
        ord <- (seq_along(exprs) + r - 2) %% length(exprs) + 1
        if (r %% 2 == 0) ord <- rev(ord)
        m <- bench::mark(exprs = exprs[ord], iterations = iterations,
                         check = FALSE, memory = FALSE, filter_gc = TRUE)
        res[r - offset, names(exprs)[ord]] <- as.numeric(m$median)
    }
    res
}
ratio <- function(res, a, b) median(res[, a] / res[, b])

rows <- list()
add <- function(section, measure, ours, peer, ratio, target, met) {
    rows[[length(rows) + 1]] <<- data.frame(
        section = section, measure = measure, ours = ours, peer = peer,
        ratio = if (is.character(ratio)) ratio
                else if (ratio >= 10) format(round(ratio)) else formatC(ratio, format = "f", digits = 3),
        target = target, met = met, stringsAsFactors = FALSE)
}
within <- function(x, limit) if (is.na(x)) "n/a" else if (x <= limit) "yes" else "no"
t_fmt <- function(seconds) format(bench::as_bench_time(seconds))

# Per call ---------------------------------------------------------------
say("per call ...")
per_call <- rounds_of(list(
    ours = quote(fib_ours(1L)),
    ours_direct = quote(fib_ours_direct(1L)),
    rcpp = quote(fib_rcpp(1L)),
    c = quote(fib_c(1L)),
    c_rng = quote(fib_c_rng(1L))), rounds = 151, iterations = 500)
pc <- apply(per_call, 2, median)
x <- ratio(per_call, "ours", "rcpp")
add("per call", "fibonacci(1L) vs Rcpp peer",
    t_fmt(pc["ours"]), t_fmt(pc["rcpp"]), x, "<= 1.05", within(x, 1.05))
add("per call", "fibonacci(1L) vs bare .Call of a C routine (R's floor)",
    t_fmt(pc["ours"]), t_fmt(pc["c"]), ratio(per_call, "ours", "c"), "info", "")
add("per call", "fibonacci(1L) vs bare .Call of a C routine with GetRNGstate/PutRNGstate",
    t_fmt(pc["ours"]), t_fmt(pc["c_rng"]), ratio(per_call, "ours", "c_rng"), "info", "")
add("per call", "package's routine in an Rcpp-shaped closure vs Rcpp peer (no R wrapper)",
    t_fmt(pc["ours_direct"]), t_fmt(pc["rcpp"]), ratio(per_call, "ours_direct", "rcpp"), "info", "")

# The recursion ------------------------------------------------------------
say("recursion ...")
# cpu: run the program on that CPU only (taskset), if given. system2 quotes
# the command but not its arguments, hence shQuote on paths there.
native_times <- function(n, repeats, program = "fib_native", cpu = NA) {
    lines <- if (is.na(cpu)) system2(nat(program), c(n, repeats), stdout = TRUE)
             else system2("taskset", c("-c", cpu, shQuote(nat(program)), n, repeats), stdout = TRUE)
    v <- as.numeric(sub("^\\S+ ", "", lines)) / 1e9
    names(v) <- sub(" .*", "", lines)
    v
}
rec <- rounds_of(list(ours = quote(fib_ours(30L)), rcpp = quote(fib_rcpp(30L)),
                      c = quote(fib_c(30L))),
                 rounds = 21, iterations = 21)
# From R against the standalone program, both at n = 30: in each round R
# makes its calls and the program as many of its own, one after the other,
# who goes first turning round by round, and the program runs on the CPU
# that R ran on, so that both meet the same core in the same state. On a
# shared machine a core's speed flips by up to 2x for a while; short rounds
# on whichever CPU came up let this ratio swing from 0.55 to 1.04 between
# runs. A side takes about 0.1 s, well above the cost of starting a process.
current_cpu <- function() {
    # Field 39 of /proc/self/stat, counted after the command name in
    # parentheses, which may hold spaces.
    stat <- tryCatch(readLines("/proc/self/stat"), error = function(e) "")
    cpu <- strsplit(sub("^.*\\) ", "", stat), " ")[[1]][37]
    if (nzchar(Sys.which("taskset")) && grepl("^[0-9]+$", cpu)) cpu else NA
}
standalone_calls <- 101
standalone <- matrix(NA_real_, 31, 2, dimnames = list(NULL, c("ours", "native_plain")))
r_side <- function()
    as.numeric(bench::mark(fib_ours(30L), iterations = standalone_calls,
                           check = FALSE, memory = FALSE, filter_gc = TRUE)$median)
native_side <- function() native_times(30, standalone_calls, cpu = current_cpu())[["plain"]]
for (r in seq_len(nrow(standalone))) {
    if (r %% 2 == 1) {
        standalone[r, "ours"] <- r_side()
        standalone[r, "native_plain"] <- native_side()
    } else {
        standalone[r, "native_plain"] <- native_side()
        standalone[r, "ours"] <- r_side()
    }
}
guard <- t(replicate(5, native_times(30, 41)))
guard_swapped <- t(replicate(5, native_times(30, 41, "fib_native_swapped")))
rc <- apply(rec, 2, median)
x <- ratio(rec, "ours", "rcpp")
add("recursion", "fibonacci(30L) vs Rcpp peer",
    t_fmt(rc["ours"]), t_fmt(rc["rcpp"]), x, "<= 1.05", within(x, 1.05))
add("recursion", "fibonacci(30L) vs bare .Call of the C recursion",
    t_fmt(rc["ours"]), t_fmt(rc["c"]), ratio(rec, "ours", "c"), "info", "")
x <- ratio(standalone, "ours", "native_plain")
add("recursion", "fibonacci(30L) from R vs guard-free C++ program without R (the limit)",
    t_fmt(median(standalone[, "ours"])), t_fmt(median(standalone[, "native_plain"])), x, "info", "")
x <- median(guard[, "ours"] / guard[, "plain"])
add("recursion", "guard's cost in time: fibonacci() vs guard-free, one C++ program, fibonacci() linked first",
    t_fmt(median(guard[, "ours"])), t_fmt(median(guard[, "plain"])), x, "info (1 = free)", "")
x <- median(guard_swapped[, "ours"] / guard_swapped[, "plain"])
add("recursion", "guard's cost in time: the same program with the guard-free routine linked first",
    t_fmt(median(guard_swapped[, "ours"])), t_fmt(median(guard_swapped[, "plain"])), x, "info (1 = free)", "")

# Instructions are exact where times drift: callgrind counts those that each
# routine executes for the same n, in the same program.
valgrind <- Sys.which("valgrind")
annotate <- Sys.which("callgrind_annotate")
if (nzchar(valgrind) && nzchar(annotate)) {
    cg <- file.path(out, "callgrind.out")
    system2(valgrind, c("--tool=callgrind", shQuote(paste0("--callgrind-out-file=", cg)), shQuote(nat("fib_native")), 25, 1),
            stdout = FALSE, stderr = FALSE)
    cg_lines <- system2(annotate, c("--threshold=100", "--auto=no", shQuote(cg)), stdout = TRUE)
    # A routine's instructions are those of every function of its source
    # file (R's flags carry -g, so callgrind names the file): the package's
    # fibonacci() is a wrapper around a check around the recursion.
    instr <- function(file) {
        hit <- grep(paste0("^\\s*[0-9,]+ .*", file, ":"), cg_lines, value = TRUE)
        sum(as.numeric(gsub(",", "", sub("^\\s*([0-9,]+).*$", "\\1", hit))))
    }
    # Each routine runs twice: the program's check and the one repeat.
    per_eval <- c(ours = instr("src/fibonacci\\.cpp"), plain = instr("fib_plain\\.cpp")) /
        (2 * evaluations(25))
    add("recursion", "guard's cost in instructions: fibonacci() vs guard-free, per evaluation, n = 25 (callgrind)",
        sprintf("%.3f", per_eval["ours"]), sprintf("%.3f", per_eval["plain"]),
        per_eval["ours"] / per_eval["plain"], "info (1 = free)", "")
} else {
    add("recursion", "guard's cost in instructions (callgrind)", "n/a", "n/a", "n/a",
        "info", "n/a (no valgrind)")
}

n_r <- 22L
vs_r <- rounds_of(list(ours = bquote(fib_ours(.(n_r))), r = bquote(fib_r(.(n_r)))),
                  rounds = 7, iterations = 5)
x <- ratio(vs_r, "r", "ours")
add("recursion", sprintf("speed-up over pure R, both at n = %d (R time / ours)", n_r),
    t_fmt(median(vs_r[, "ours"])), t_fmt(median(vs_r[, "r"])), x, ">= 100", if (x >= 100) "yes" else "no")
scale <- evaluations(30) / evaluations(n_r)
x <- median(vs_r[, "r"]) * scale / rc["ours"]
add("recursion", sprintf("speed-up over pure R at n = 30, R's n = %d time scaled by (2F(31)-1)/(2F(%d)-1) = %.1f",
                         n_r, n_r + 1, scale),
    t_fmt(rc["ours"]), paste("~", t_fmt(median(vs_r[, "r"]) * scale)), x, ">= 100",
    if (x >= 100) "yes" else "no")

# Growth -------------------------------------------------------------------
say("growth ...")
# Each n is timed against the same routine at a fixed reference n in one
# bench::mark call, so that the machine's speed drifting between one n and
# the next cancels; the factor is fitted to these relative times. Routines
# over the same n share the calls, so that the times drawn for them come
# from the same moments.
growth_of <- function(routines, ns, ref, rounds = 5, iterations = 3) {
    rel <- abs <- array(NA_real_, c(rounds, length(ns), length(routines)),
                        dimnames = list(NULL, NULL, routines))
    for (r in seq_len(rounds)) {
        for (i in if (r %% 2) seq_along(ns) else rev(seq_along(ns))) {
            exprs <- list()
            for (who in routines) {
                exprs[[paste0("at_", who)]] <- bquote(.(as.name(who))(.(ns[i])))
                exprs[[paste0("ref_", who)]] <- bquote(.(as.name(who))(.(ref)))
            }
            m <- rounds_of(exprs, rounds = 1, iterations = iterations, offset = r + i)
            for (who in routines) {
                rel[r, i, who] <- m[1, paste0("at_", who)] / m[1, paste0("ref_", who)]
                abs[r, i, who] <- m[1, paste0("at_", who)]
            }
        }
    }
    lapply(setNames(routines, routines), function(who)
        list(n = ns, time = apply(abs[, , who], 2, median), rel = apply(rel[, , who], 2, median)))
}
factor_of <- function(g) unname(exp(coef(lm(log(g$rel) ~ g$n))[2]))
phi <- (1 + sqrt(5)) / 2
compiled <- growth_of(c("fib_ours", "fib_rcpp"), 28:36, 32L)
grow <- list(ours = compiled$fib_ours, rcpp = compiled$fib_rcpp,
             r = growth_of("fib_r", 14:22, 18L)$fib_r)
labels <- c(ours = "fibonacci", rcpp = "Rcpp peer", r = "pure R")
for (who in names(grow)) {
    f <- factor_of(grow[[who]])
    add("growth", sprintf("%s: fitted time factor per unit of n, n = %d..%d, vs golden ratio",
                          labels[[who]], min(grow[[who]]$n), max(grow[[who]]$n)),
        sprintf("%.4f", f), sprintf("%.4f", phi), f / phi, "1 +- 0.03", within(abs(f / phi - 1), 0.03))
}
counted <- read.table(text = system2(nat("fib_count"), c(10, 20, 30), stdout = TRUE),
                      col.names = c("n", "value", "entries"))
for (i in seq_len(nrow(counted))) {
    e <- evaluations(counted$n[i])
    add("growth", sprintf("evaluations of fibonacci(%d), counted by instrumented build, vs 2F(%d)-1",
                          counted$n[i], counted$n[i] + 1),
        format(counted$entries[i], big.mark = ","), format(e, big.mark = ","),
        counted$entries[i] / e, "1", within(abs(counted$entries[i] / e - 1), 0))
}

# Hanoi --------------------------------------------------------------------
say("hanoi ...")
hanoi_n <- 20
lines_out <- 2^hanoi_n
reference <- system2(nat("hanoi_driver"), 10, stdout = TRUE, stderr = FALSE)
for (p in c("hanoi_printf", "hanoi_stdio"))
    stopifnot(identical(reference, system2(nat(p), 10, stdout = TRUE, stderr = FALSE)))
# Through a pipe the time hangs on when cat gets woken; with the writer and
# cat on one CPU it is steady from run to run, unpinned it swings by 30%.
allowed <- grep("^Cpus_allowed_list:", readLines("/proc/self/status"), value = TRUE)
cpu <- sub(".*[-,]", "", sub("^Cpus_allowed_list:\\s*", "", allowed))
pin <- if (nzchar(Sys.which("taskset")) && grepl("^[0-9]+$", cpu)) paste("taskset -c", cpu) else ""
pipe_label <- if (nzchar(pin)) "a pipe (to cat, one CPU)" else "a pipe (to cat)"
sinks <- c(devnull = "> /dev/null", pipe = paste("|", pin, "cat > /dev/null"))
prefix <- c(devnull = "", pipe = pin)
hanoi_time <- function(program, sink) {
    tf <- tempfile(tmpdir = out)
    run(sprintf("%s %s %d 2> %s %s", prefix[[sink]], shQuote(nat(program)), hanoi_n, shQuote(tf), sinks[[sink]]))
    t <- as.numeric(readLines(tf)) / 1e9
    unlink(tf)
    t
}
programs <- c(ours = "hanoi_driver", limit = "hanoi_printf", stdio = "hanoi_stdio")
hanoi_rounds <- 7
ht <- array(NA_real_, c(hanoi_rounds, 2, 3), dimnames = list(NULL, names(sinks), names(programs)))
for (r in seq_len(hanoi_rounds)) for (s in names(sinks)) {
    ord <- names(programs)[(seq_along(programs) + r - 2) %% length(programs) + 1]
    if (r %% 2 == 0) ord <- rev(ord)
    for (p in ord) ht[r, s, p] <- hanoi_time(programs[[p]], s)
}
for (s in names(sinks)) {
    rate <- lines_out / ht[, s, ]
    add("hanoi", sprintf("solution(%d): lines per second to %s vs C printf+fflush loop",
                         hanoi_n, if (s == "pipe") pipe_label else "/dev/null"),
        format(round(median(rate[, "ours"])), big.mark = ","),
        format(round(median(rate[, "limit"])), big.mark = ","),
        median(rate[, "ours"] / rate[, "limit"]), "info (1 = the limit)", "")
    add("hanoi", sprintf("solution(%d): lines per second to %s vs C loop making the same 5 stdio calls a line",
                         hanoi_n, if (s == "pipe") pipe_label else "/dev/null"),
        format(round(median(rate[, "ours"])), big.mark = ","),
        format(round(median(rate[, "stdio"])), big.mark = ","),
        median(rate[, "ours"] / rate[, "stdio"]), "info", "")
}
strace <- Sys.which("strace")
strace_n <- 12
for (s in names(sinks)) for (p in c("ours", "limit")) {
    label <- sprintf("%s: write calls per line to %s, n = %d (strace)",
                     if (p == "ours") "solution()" else "printf loop",
                     if (s == "pipe") "a pipe" else "/dev/null", strace_n)
    if (!nzchar(strace)) {
        add("hanoi", label, "n/a", "", "n/a", "1", "n/a (no strace)")
        next
    }
    log <- tempfile(tmpdir = out)
    status <- system(sprintf("%s -f -e trace=write -o %s %s %d 2>/dev/null %s", strace, shQuote(log),
                             shQuote(nat(programs[[p]])), strace_n, sinks[[s]]))
    writes <- if (status == 0) sum(grepl("^(\\d+ +)?write\\(1,", readLines(log))) else NA
    unlink(log)
    x <- writes / 2^strace_n
    add("hanoi", label, if (is.na(writes)) "strace failed" else format(writes, big.mark = ","),
        paste(format(2^strace_n, big.mark = ","), "lines"), if (is.na(x)) "n/a" else x, "1",
        if (is.na(x)) "n/a" else within(abs(x - 1), 0))
}

# Memory -------------------------------------------------------------------
say("memory ...")
mem_of <- function(expr) as.numeric(bench::mark(exprs = list(expr), iterations = 1,
                                                check = FALSE, memory = TRUE)$mem_alloc)
mem <- c(ours = mem_of(quote(fib_ours(1L))), rcpp = mem_of(quote(fib_rcpp(1L))),
         c = mem_of(quote(fib_c(1L))), c_rng = mem_of(quote(fib_c_rng(1L))))
add("memory", "bench::mark mem_alloc of one fibonacci(1L) call vs Rcpp peer",
    paste(mem["ours"], "B"), paste(mem["rcpp"], "B"), mem["ours"] / mem["rcpp"], "1", within(mem["ours"] / mem["rcpp"], 1))
add("memory", "mem_alloc of one call: bare .Call C peer, without / with GetRNGstate/PutRNGstate",
    paste(mem["c"], "B"), paste(mem["c_rng"], "B"), "", "info", "")
seed_size <- as.numeric(object.size(get(".Random.seed", envir = globalenv())))
result_size <- as.numeric(object.size(fib_ours(1L)))
add("memory", "object.size of the result of fibonacci(1L) / of the .Random.seed that PutRNGstate writes anew",
    paste(result_size, "B"), paste(seed_size, "B"), "", "info", "")
rss <- read.table(text = system2(file.path(R.home("bin"), "Rscript"),
                                 shQuote(file.path(root, "bench", "rss.R")), stdout = TRUE),
                  col.names = c("after", "hwm_kb", "rss_kb"))
loops <- rss[rss$after != "start", ]
growth_kb <- max(loops$hwm_kb) - loops$hwm_kb[1]
# Flat: after the first loop the peak grows by less than 1 MB, where keeping
# one 56-byte result per call would add 5.5 MB a loop.
add("memory", sprintf("peak RSS (VmHWM, kB) after each of %d loops of 100,000 calls, fresh R process",
                      nrow(loops)),
    paste(loops$hwm_kb, collapse = ", "),
    paste("before:", rss$hwm_kb[rss$after == "start"]),
    paste0("+", growth_kb, " kB after loop 1"), "< 1024 kB", if (growth_kb < 1024) "yes" else "no")

# Picture and CSV -----------------------------------------------------------
png_file <- file.path(out, "fibonacci.png")
png(png_file, width = 900, height = 600, res = 110)
ms <- 1e3
all_n <- range(sapply(grow, `[[`, "n"))
plot(NA, xlim = all_n, ylim = range(sapply(grow, `[[`, "time"), vs_r) * ms * c(0.7, 1.4), log = "y",
     xlab = "n", ylab = "median time per call (ms, log scale)",
     main = "fibonacci(n) by plain double recursion")
abline(h = outer(c(1, 2, 5), 10^(-3:4)), col = "grey92")
cols <- c(ours = "#1b5e9a", rcpp = "#e07b00", r = "#2e8b57")
pchs <- c(ours = 19, rcpp = 2, r = 15)
for (who in c("ours", "r")) {
    g <- grow[[who]]
    # The fitted factor, drawn through the measured times.
    slope <- log(factor_of(g))
    level <- mean(log(g$time) - slope * g$n)
    lines(all_n, exp(level + slope * all_n) * ms, col = cols[[who]], lty = 3)
}
for (who in c("rcpp", "ours", "r"))
    lines(grow[[who]]$n, grow[[who]]$time * ms, type = "o", pch = pchs[[who]], col = cols[[who]], lwd = 2)
# Both at pure R's largest n, as measured in the speed-up row.
points(n_r, median(vs_r[, "ours"]) * ms, pch = 1, cex = 1.4, col = cols[["ours"]], lwd = 2)
arrows(n_r, median(vs_r[, "ours"]) * ms * 1.25, n_r, median(vs_r[, "r"]) * ms / 1.25,
       length = 0.08, code = 3, col = "grey40")
text(n_r, sqrt(median(vs_r[, "ours"]) * median(vs_r[, "r"])) * ms, pos = 4, col = "grey25",
     sprintf("%.0fx at n = %d", ratio(vs_r, "r", "ours"), n_r))
legend("bottomright", bty = "n", col = cols, pch = pchs, lwd = 2,
       legend = sprintf("%s (x%.3f per n)", c("Tarnwick::fibonacci", "Rcpp::cppFunction peer", "pure R recursion"),
                        sapply(grow, factor_of)))
mtext(sprintf("golden ratio = %.3f; dotted: fitted factor", phi), side = 3, line = 0.3, cex = 0.8)
invisible(dev.off())
if (update) invisible(file.copy(png_file, file.path(root, "bench", "fibonacci.png"), overwrite = TRUE))

saveRDS(list(per_call = per_call, recursion = rec, standalone = standalone, guard = guard, guard_swapped = guard_swapped, vs_r = vs_r, growth = grow,
             hanoi = ht, rss = rss), file.path(out, "raw.rds"))
table <- do.call(rbind, rows)
write.csv(table, file.path(out, "results.csv"), row.names = FALSE)

# ---------------------------------------------------------------------------
# Report

nproc <- system2("nproc", stdout = TRUE)
compiler <- system2("g++", "--version", stdout = TRUE)[1]
md_row <- function(cells) paste0("| ", paste(cells, collapse = " | "), " |")
say("")
say("Machine: ", nproc, " cores (nproc); compiler: ", compiler, "; ", R.version.string,
    "; Rcpp ", format(packageVersion("Rcpp")), "; bench ", format(packageVersion("bench")))
say("Each ratio is the median of per-round ratios, in rounds that alternate ours and the peer; times are for information.")
say("")
say(md_row(c("Section", "Measure", "Ours", "Peer", "Ratio", "Target", "Met")))
say(md_row(rep("---", 7)))
for (i in seq_len(nrow(table))) say(md_row(unlist(table[i, ])))
say("")
say("Wrote ", file.path("build", "bench", "results.csv"), " and ", file.path("build", "bench", "fibonacci.png"),
    if (update) " (copied to bench/fibonacci.png)" else "", " in ",
    format(round(difftime(Sys.time(), started, units = "secs"), 1)), ".")
