#!/bin/sh
# Installs the Debian packages that a make target needs, only when missing.
# Usage: tools/install-deps.sh GROUP...   (groups: r test check bench windows platforms)
set -eu

packages=""
for group in "$@"; do
    case "$group" in
        # R itself and the headers the package builds against
        r)       packages="$packages r-base-dev r-cran-rcpp make g++" ;;
        # testthat for the R tests; CMake, CTest and GoogleTest for the native
        # ones; binutils for the export check; valgrind for the memory check
        test)    packages="$packages r-cran-testthat cmake libgtest-dev binutils valgrind" ;;
        # tidy: R CMD check --as-cran validates the HTML help with it
        check)   packages="$packages tidy" ;;
        # bench: R's benchmark package; strace counts write calls
        bench)   packages="$packages r-cran-bench strace" ;;
        # the MinGW-w64 cross-compiler and wine to run what it builds
        windows) packages="$packages g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64" ;;
        # the platform matrix: debootstrap makes the Debian roots, zstd packs
        # them, clang is the host row's compiler, git lists the tracked files
        platforms) packages="$packages debootstrap zstd clang git" ;;
        *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0

echo "install-deps: installing$missing"
# sudo resets the environment, so env sets DEBIAN_FRONTEND on its far side.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
