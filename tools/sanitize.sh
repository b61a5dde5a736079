#!/bin/sh
# Sanitizer check: the package, the stand-in library and the native tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, and every test
# run against them. All of it lands in build/sanitize: the package is
# installed from a tarball into build/sanitize/lib with the flags in a
# private R_MAKEVARS_USER file, so src/ and its Makevars stay as they are.
# Fails on any failed test and on any sanitizer report.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/sanitize
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

rm -rf "$out"
mkdir -p "$out/logs"

# These take the place of R's compiler flags; R's -DNDEBUG, which Rcpp's
# conversions need, comes with its preprocessor flags and stays.
cat >"$out/Makevars" <<EOF
CFLAGS = -g -O1 $flags
CXXFLAGS = -g -O1 $flags
CXX14FLAGS = -g -O1 $flags
LDFLAGS = $flags
EOF
export R_MAKEVARS_USER="$out/Makevars"

# R itself is not built with the sanitizers, so the ASan runtime has to be
# loaded first into every R process that loads an instrumented library.
libasan=$(gcc -print-file-name=libasan.so)
if [ ! -e "$libasan" ]; then
    echo "sanitize: gcc names no libasan.so ($libasan)" >&2
    exit 1
fi

# --no-test-load: R loads the package there without the ASan runtime.
tools/install-package.sh "$out/lib" "$out/pkg" --no-test-load >"$out/install.log" 2>&1 || {
    cat "$out/install.log" >&2
    exit 1
}
grep -q -- "-fsanitize=address" "$out/install.log" || {
    echo "sanitize: the package was not compiled with the sanitizer flags" >&2
    exit 1
}

# The stand-in (R CMD SHLIB, so R_MAKEVARS_USER applies) and the native
# tests, in a CMake build of their own.
cmake -S tests -B "$out/tests" -DR_LIBRARY_DIR="$out/lib" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" >"$out/cmake.log" 2>&1 &&
    cmake --build "$out/tests" -j "$jobs" >>"$out/cmake.log" 2>&1 || {
    cat "$out/cmake.log" >&2
    exit 1
}

# detect_leaks=0: R does not free its heap at exit, which LeakSanitizer
# would report on every run. ASan's reports go to files under logs/ (the
# path quoted, as ASan splits its options at spaces), so that
# none is lost in a child process or in CTest's captured output. The Windows
# tests are left out: they check a MinGW build, which has no sanitizers.
status=0
(
    cd "$out/tests"
    LD_PRELOAD="$libasan" \
    ASAN_OPTIONS="detect_leaks=0:log_path='$out/logs/asan'" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --output-on-failure -j "$jobs" -E '^windows\.'
) || status=1

# ASan writes to logs/; UBSan writes to the test's output, which CTest keeps
# for every test, passed or not, in LastTest.log.
if [ -n "$(find "$out/logs" -type f)" ]; then
    status=1
    find "$out/logs" -type f -exec sh -c 'for report; do echo "---- $report"; cat "$report"; done' sh {} + >&2
fi
if grep -n -E "runtime error:|ERROR: [A-Za-z]+Sanitizer|SUMMARY: [A-Za-z]+Sanitizer" "$out/tests/Testing/Temporary/LastTest.log" >&2; then
    status=1
    echo "---- sanitizer reports in $out/tests/Testing/Temporary/LastTest.log" >&2
fi
[ "$status" -eq 0 ] && echo "sanitize: all tests passed, no sanitizer report"
exit $status
