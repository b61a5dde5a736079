#!/bin/sh
# Installs the package into a library from a tarball built in WORKDIR, so
# that no object file lands in src/; flock keeps parallel runs from
# installing into one library at once. Arguments after WORKDIR go to
# R CMD INSTALL.
# Usage: tools/install-package.sh LIBRARY WORKDIR [INSTALL-ARGS...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
library=$1
work=$2
shift 2
mkdir -p "$library" "$work"
exec flock "$work/.lock" sh -c '
    root=$1 library=$2 work=$3
    shift 3
    cd "$work" && rm -f Tarnwick_*.tar.gz &&
    R CMD build --no-build-vignettes --no-manual "$root" &&
    R CMD INSTALL "$@" --library="$library" Tarnwick_*.tar.gz' sh "$root" "$library" "$work" "$@"
