#!/bin/sh
# Passes an R CMD check log whose only finding is the expected one: the
# compiled-code NOTE for the Hanoi printer's std::cout (symbol _ZSt4cout in
# hanoi.o). Fails on a log without a status line, on any ERROR or WARNING,
# on any other NOTE, and on any other line in the compiled-code NOTE than
# that finding and R's advice after it.
# Usage: tools/check-notes.sh 00check.log
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 00check.log" >&2
    exit 2
fi
log=$1
if [ ! -r "$log" ]; then
    echo "check-notes: cannot read $log" >&2
    exit 2
fi

# Bytes, not characters: R quotes with U+2018/U+2019 in a UTF-8 session and
# with ' otherwise; both become ' before matching.
LC_ALL=C awk -v logfile="$log" '
function complain(what) { print "check-notes: " what > "/dev/stderr"; bad = 1 }
# The quoted words of a line, space-separated.
function quoted(s,    out) {
    out = ""
    while (match(s, /\047[^\047]*\047/)) {
        out = out (out == "" ? "" : " ") substr(s, RSTART + 1, RLENGTH - 2)
        s = substr(s, RSTART + RLENGTH)
    }
    return out
}
# R advice after the findings, one paragraph at a time: the sentence on
# what compiled code should not do (its list of examples grows between R
# versions) and the pointer to the manual. Anything else is a finding of
# another kind.
function end_paragraph() {
    if (para == "") return
    if (para !~ /^Compiled code should not call entry points which might terminate R nor write to stdout\/stderr instead of to the console, nor use Fortran I\/O nor system [^\047]*\.$/ &&
        para != "See \047Writing portable packages\047 in the \047Writing R Extensions\047 manual.")
        complain("unexpected text in the compiled-code NOTE: " para)
    para = ""
}
function end_block() {
    if (!in_block) return
    end_paragraph()
    if (files != 1 || found != 1 || objects != 1)
        complain("the compiled-code NOTE is not exactly the std::cout finding in hanoi.o (File lines: " files ", Found lines: " found ", Object lines: " objects ")")
    in_block = 0
}
{
    raw = $0
    line = $0
    gsub(/\342\200\230|\342\200\231/, "\047", line)
}
/^\* / || /^Status: / { end_block() }
/^Status: / {
    status = substr(line, 9)
    statuses++
    next
}
/^\* checking compiled code \.\.\. NOTE$/ {
    in_block = 1
    blocks++
    files = found = objects = 0
    para = ""
    next
}
# A check that ends in a finding: "... NOTE" on its own line, or on a line
# of its own after the check printed what it runs.
/(^| )(ERROR|WARNING|NOTE)$/ {
    complain("unexpected finding: " raw)
    end_block()
    next
}
!in_block { next }
/^$/ { end_paragraph(); next }
/^File / {
    files++
    if (line != "File \047Tarnwick/libs/Tarnwick.so\047:")
        complain("unexpected line in the compiled-code NOTE: " raw)
    next
}
# Indented lines belong to a finding: the symbol, the objects it comes
# from, or a wrapped continuation of either.
/^[ \t]/ {
    q = quoted(line)
    if (line ~ /^[ \t]+Found / && (q == "_ZSt4cout std::cout" || q == "_ZSt4cout"))
        found++
    else if (line ~ /^[ \t]+Objects?: / && q == "hanoi.o")
        objects++
    else
        complain("unexpected line in the compiled-code NOTE: " raw)
    next
}
{ para = para (para == "" ? "" : " ") line }
END {
    end_block()
    if (statuses != 1) {
        complain("no status line in " logfile)
    } else if (status != "OK" && status != "1 NOTE") {
        complain("status is not OK nor the one expected NOTE: Status: " status)
    } else if ((status == "1 NOTE") != (blocks == 1)) {
        complain("status and findings disagree: Status: " status)
    }
    if (!bad) print "check-notes: accepted, Status: " status
    exit bad
}' "$log"
