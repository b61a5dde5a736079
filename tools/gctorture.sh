#!/bin/sh
# Protection check: the road, every refusal and every catch clause (through
# the stand-in library), each call made once as usual and once under
# gctorture(TRUE), where an object left unprotected is collected at the
# next allocation; both outcomes must be identical.
# Needs the package installed in build/lib (make install).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
export R_LIBS="${R_LIBS:-$root/build/lib}"
# The AST interpreter: byte code would hide the protection-stack check
# and allocate differently.
export R_ENABLE_JIT=0

standin=$(tools/check-scripts/build-standin.sh "$R_LIBS" "$root/build/checks/tests")

failed=0
Rscript --vanilla tools/check-scripts/road.R package torture || failed=1
TARNWICK_STANDIN="$standin" Rscript --vanilla tools/check-scripts/road.R standin torture || failed=1
exit $failed
