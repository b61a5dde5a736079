#!/bin/sh
# Memory check: the road, every refusal and every catch clause (through the
# stand-in library), and the sweep over R's types, each in an R process
# under valgrind's memcheck. Fails on any memcheck error and on any
# definitely lost block allocated from Tarnwick.so.
# Needs the package installed in build/lib (make install).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
export R_LIBS="${R_LIBS:-$root/build/lib}"
logs=$root/build/valgrind
rm -rf "$logs"
mkdir -p "$logs"

standin=$(tools/check-scripts/build-standin.sh "$R_LIBS" "$root/build/checks/tests")

# Only definite leaks count as errors: R's helper threads (cli's) leave a
# "possibly lost" block now and then; the package's own definite leaks are
# looked for below as well.
memcheck="valgrind --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=42 --num-callers=40"

# name, then the R arguments after -f. R -d splits its argument at spaces,
# so valgrind's log is named relative to the checkout, the current
# directory, whose own path may have some.
run() {
    name=$1
    shift
    code=0
    R_ENABLE_JIT=0 TARNWICK_STANDIN="$standin" \
        R -d "$memcheck --log-file=build/valgrind/$name.valgrind" --vanilla --no-echo "$@" \
        >"$logs/$name.out" 2>&1 || code=$?
    echo $code >"$logs/$name.status"
}

run road-package -f tools/check-scripts/road.R --args package &
run road-standin -f tools/check-scripts/road.R --args standin &
run sweep -f tools/check-scripts/testthat.R --args tests/testthat sweep package &
run catch-clauses -f tools/check-scripts/testthat.R --args tests/standin/testthat catch-clauses none &
wait

failed=0
for name in road-package road-standin sweep catch-clauses; do
    code=$(cat "$logs/$name.status" 2>/dev/null || echo "none")
    log=$logs/$name.valgrind
    [ -f "$log" ] || : >"$log"
    summary=$(grep -h "ERROR SUMMARY" "$log" || echo "no ERROR SUMMARY")
    # A definitely lost block whose allocation stack passes through
    # Tarnwick.so (the stand-in is one too) is the package's leak: a frame
    # in it, or in its sources where the debug information names them.
    ours=$(awk '/definitely lost in/ { block = 1; hit = 0; next }
                block && /Tarnwick\.so|_Tarnwick_|\((init|fibonacci|hanoi|throwing_fibonacci)\.cpp:/ { hit = 1 }
                block && /^==[0-9]+== *$/ { if (hit) n++; block = 0 }
                END { print n + 0 }' "$log")
    echo "valgrind $name: exit $code; ${summary#*== }; package leaks: $ours"
    if [ "$code" != 0 ] || [ "$ours" -ne 0 ] || ! grep -q "ERROR SUMMARY: 0 errors" "$log"; then
        failed=1
        echo "---- $log" >&2
        cat "$log" >&2
        echo "---- $logs/$name.out" >&2
        tail -n 40 "$logs/$name.out" >&2
    fi
done
exit $failed
