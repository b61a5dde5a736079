#!/bin/bash
# Cross-builds the package's library for 64-bit Windows as Tarnwick.dll with
# MinGW-w64, then checks its format, exports and imports and runs its native
# functions under wine. Installs nothing: tools/install-deps.sh windows does.
# Usage: tools/windows/build.sh [--build-only] [OUTDIR]   (default build/windows)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_only=false
if [ "${1:-}" = "--build-only" ]; then build_only=true; shift; fi
out=${1:-$root/build/windows}
mkdir -p "$out"
out=$(cd "$out" && pwd)

say() { echo "windows: $*"; }
fail() { echo "windows: $*" >&2; exit 1; }

triplet=x86_64-w64-mingw32
CXX=$triplet-g++
CC=$triplet-gcc
NM=$triplet-nm
DLLTOOL=$triplet-dlltool
for tool in "$CXX" "$CC" "$NM" "$DLLTOOL" $triplet-objdump Rscript make; do
    command -v "$tool" >/dev/null ||
        fail "$tool not found; tools/install-deps.sh r windows installs it"
done

r_include=$(Rscript -e 'cat(R.home("include"))')
rcpp_include=$(Rscript -e 'cat(system.file("include", package = "Rcpp"))')
[ -f "$r_include/Rinternals.h" ] || fail "R's headers not found (got '$r_include')"
[ -f "$rcpp_include/Rcpp.h" ] || fail "Rcpp's headers not found (got '$rcpp_include')"

# The package's own preprocessor flags, as R CMD INSTALL reads them.
pkg_cppflags=$(printf 'print:\n\t@echo $(PKG_CPPFLAGS)\n' |
               make -s --no-print-directory -f "$root/src/Makevars" -f - print)

# R's package flags on Windows: NDEBUG, -O2; the Windows Rconfig.h comes
# before the host's. -static keeps libgcc, libstdc++ (and winpthread, for a
# posix-thread compiler) inside the DLL: it needs no compiler runtime DLL.
cppflags=(-I"$here/include" -I"$root/inst/include" -I"$r_include" -I"$rcpp_include" -DNDEBUG $pkg_cppflags)
cxxflags=(-std=gnu++14 -O2 -Wall)
ldflags=(-shared -s -static -static-libgcc -static-libstdc++)

rm -rf "$out/obj" "$out/smoke"
mkdir -p "$out/obj" "$out/smoke"

sources=("$root"/src/*.cpp)
say "compiling ${#sources[@]} source units"
pids=()
for src in "${sources[@]}"; do
    "$CXX" "${cxxflags[@]}" "${cppflags[@]}" -c "$src" -o "$out/obj/$(basename "${src%.cpp}").o" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "compilation failed"; done
objects=("$out"/obj/*.o)

# R's import library, from the project's list of the R API in use.
"$DLLTOOL" --input-def "$here/R.def" --dllname R.dll --output-lib "$out/libR.dll.a"

# Every global symbol that the objects define is exported, as R's own
# Windows build does (text, data, read-only data, bss, common); .refptr.*
# are the compiler's local indirection cells, not names of the package.
{
    echo "LIBRARY Tarnwick.dll"
    echo "EXPORTS"
    "$NM" --defined-only "${objects[@]}" |
        awk 'NF == 3 && $2 ~ /^[BCDRT]$/ && $3 !~ /^\./ { print "    " $3 }' | sort -u
} > "$out/Tarnwick.def"

say "linking Tarnwick.dll ($(($(wc -l < "$out/Tarnwick.def") - 2)) exports)"
"$CXX" "${ldflags[@]}" -o "$out/Tarnwick.dll" "$out/Tarnwick.def" "${objects[@]}" "$out/libR.dll.a"

# The smoke test's stand-in R.dll, exporting exactly R.def's names.
awk '!/^[[:space:]]*(;|$|LIBRARY|EXPORTS)/ {
         print ($2 == "DATA" ? "R_DATA(" : "R_FUNCTION(") $1 ")"
     }' "$here/R.def" > "$out/smoke/r_symbols.h"
"$CC" -O2 -Wall -I"$out/smoke" -shared -s -static-libgcc \
    -o "$out/smoke/R.dll" "$here/stub_r.c" "$here/R.def"
"$CXX" "${cxxflags[@]}" -I"$root/inst/include" -s -static -static-libgcc -static-libstdc++ \
    -o "$out/smoke/smoke.exe" "$here/smoke.cpp"
say "built $out/Tarnwick.dll"

$build_only && exit 0
"$here/check.sh" all "$out"
"$here/smoke.sh" "$out"
