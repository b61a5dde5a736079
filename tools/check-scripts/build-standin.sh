#!/bin/sh
# Builds the stand-in library (tests/standin) against the library in $1 into
# the CMake build directory $2, and prints the stand-in's path. flock keeps
# checks that run at the same time from building it at once.
# Usage: tools/check-scripts/build-standin.sh R_LIBRARY_DIR BUILD_DIR
set -eu
library=$1
build=$2
mkdir -p "$build"
flock "$build/.lock" sh -c '
    cmake -S tests -B "$2" -DR_LIBRARY_DIR="$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
    cmake --build "$2" --target standin' sh "$library" "$build" >"$build/standin.log" 2>&1 || {
    cat "$build/standin.log" >&2
    echo "build-standin: could not build the stand-in library" >&2
    exit 1
}
echo "$build/standin/lib/Tarnwick.so"
