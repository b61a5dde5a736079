#!/bin/sh
# Installs the package into a library from a tarball built in WORKDIR, so
# that no object file lands in src/; flock keeps parallel runs from
# installing into one library at once. Arguments after WORKDIR go to
# R CMD INSTALL.
# Usage: tools/install-package.sh LIBRARY WORKDIR [INSTALL-ARGS...]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
    echo "usage: $0 LIBRARY WORKDIR [INSTALL-ARGS...]" >&2
    exit 2
fi
mkdir -p "$1" "$2"
# Absolute, as the build below runs in WORKDIR.
library=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
shift 2
exec flock "$work/.lock" sh -c '
    root=$1 library=$2 work=$3
    shift 3
    cd "$work" && rm -f Tarnwick_*.tar.gz &&
    R CMD build --no-build-vignettes --no-manual "$root" &&
    R CMD INSTALL "$@" --library="$library" Tarnwick_*.tar.gz' sh "$root" "$library" "$work" "$@"
