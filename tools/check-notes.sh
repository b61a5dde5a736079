#!/bin/sh
# Fails when R CMD check reports an ERROR or a WARNING, or any NOTE but the
# one about compiled code writing to stdout (the Hanoi printer does so).
set -eu
log="$1"
grep '^Status:' "$log" || { echo "check-notes: no status in $log" >&2; exit 1; }
if grep -q '\.\.\. \(ERROR\|WARNING\)$' "$log"; then
    echo "check-notes: ERROR or WARNING in $log" >&2
    exit 1
fi
others=$(grep '\.\.\. NOTE$' "$log" | grep -v 'checking compiled code \.\.\. NOTE$' || true)
if [ -n "$others" ]; then
    echo "check-notes: unexpected NOTE in $log:" >&2
    echo "$others" >&2
    exit 1
fi
if grep -q 'checking compiled code \.\.\. NOTE$' "$log" &&
   ! grep -A6 'checking compiled code \.\.\. NOTE$' "$log" | grep -q 'std::cout'; then
    echo "check-notes: compiled-code NOTE is not the std::cout one" >&2
    exit 1
fi
