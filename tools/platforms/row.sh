#!/bin/bash
# Runs one row of the platform matrix: the make TARGETs, one after the other,
# on a copy of the project's tracked files (SOURCE, a tar file). ROW is a
# Debian suite, run in a fresh root unpacked from the cache, or host-clang,
# run on this machine with clang and clang++ in place of gcc and g++.
# Leaves in OUTDIR/ROW: TARGET.log and TARGET.result ("pass|fail SECONDS")
# for each target, versions ("R Rcpp compiler"), and setup.log.
# Usage: tools/platforms/row.sh ROW SOURCE OUTDIR TARGET...
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/platforms/lib.sh
. "$here/lib.sh"

[ $# -ge 4 ] || die "usage: $0 ROW SOURCE OUTDIR TARGET..."
row=$1 source=$2 out=$3/$1
shift 3
targets=("$@")
mkdir -p "$out"

say_row() { say "$row: $*"; }

# The R and Rcpp versions, as RUN (a command prefix) finds them.
versions() {
    "$@" Rscript --vanilla -e \
        'cat(paste(R.version$major, R.version$minor, sep = "."), format(packageVersion("Rcpp")))' ||
        echo "? ?"
}

# run_cell TARGET COMMAND...: times COMMAND, its output in TARGET.log.
run_cell() {
    local target=$1 start status=pass
    shift
    say_row "make $target"
    start=$SECONDS
    "$@" >"$out/$target.log" 2>&1 </dev/null || status=fail
    echo "$status $((SECONDS - start))" >"$out/$target.result"
    say_row "make $target: $status in $((SECONDS - start)) s"
}

if [ "$row" = host-clang ]; then
    # A copy of its own under OUTDIR, so that the host's build/ is left as it
    # is; R compiles through R_MAKEVARS_USER, CMake through CC and CXX.
    copy=$out/src
    rm -rf "$copy"
    mkdir -p "$copy"
    tar -xf "$source" -C "$copy"
    cat >"$out/Makevars" <<'EOF'
CC = clang
CXX = clang++
CXX11 = clang++
CXX14 = clang++
CXX17 = clang++
CXX20 = clang++
EOF
    # The outer make's flags and jobserver are not this make's.
    unset MAKEFLAGS MFLAGS MAKELEVEL
    export R_MAKEVARS_USER=$out/Makevars CC=clang CXX=clang++
    for target in "${targets[@]}"; do
        run_cell "$target" make -C "$copy" "$target"
    done
    # After the targets, which install R where it is missing.
    echo "$(versions env) clang++ $(clang++ -dumpversion)" >"$out/versions"
    # A pass counts only when R did compile with clang++.
    for target in test check; do
        [ -f "$out/$target.result" ] || continue
        log=$out/$target.log
        [ "$target" = check ] && log=$copy/build/check/Tarnwick.Rcheck/00install.out
        if ! grep -q '^clang++ ' "$log" 2>/dev/null; then
            echo "row: the package was not compiled with clang++ (see $log)" >>"$out/$target.log"
            sed -i 's/^pass/fail/' "$out/$target.result"
        fi
    done
    exit 0
fi

suite=$row
enter_work "run-$suite"

say_row "preparing the root"
start=$SECONDS
if ! tarball=$("$here/root-cache.sh" "$suite" 2>"$out/setup.log"); then
    cat "$out/setup.log" >&2
    echo "fail $((SECONDS - start))" >"$out/setup.result"
    exit 1
fi
unpack "$tarball" "$root"
mkdir -p "$root/tarnwick"
tar -xf "$source" -C "$root/tarnwick"
echo "pass $((SECONDS - start))" >"$out/setup.result"
say_row "root ready in $((SECONDS - start)) s"

echo "$(versions in_root "$root") g++ $(in_root "$root" g++ -dumpfullversion)" >"$out/versions"
for target in "${targets[@]}"; do
    run_cell "$target" in_root "$root" make -C /tarnwick "$target"
done

# What a failed target left in build/ (R CMD check's logs, say) goes with
# the logs; the root goes.
if grep -qs '^fail' "$out"/*.result; then
    rm -rf "$out/build"
    cp -a "$root/tarnwick/build" "$out/build" 2>/dev/null || true
fi
