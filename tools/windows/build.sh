#!/bin/bash
# Cross-builds the package's library for 64-bit Windows as Tarnwick.dll with
# MinGW-w64, then checks its format, exports and imports and runs its native
# functions under wine. Installs nothing: tools/install-deps.sh windows does.
# Usage: tools/windows/build.sh [--build-only] [OUTDIR]   (default build/windows)
# R and Rcpp are the host's; TARNWICK_R_INCLUDE, TARNWICK_RCPP_INCLUDE and
# TARNWICK_LIBR (R's shared library) point at another R's, for instance one
# unpacked from another Debian release's packages.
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
# nm (binutils, which g++ depends on) reads libR.so, an ELF file.
for tool in "$CXX" "$CC" "$NM" "$DLLTOOL" $triplet-objdump nm make; do
    command -v "$tool" >/dev/null ||
        fail "$tool not found; tools/install-deps.sh r windows installs it"
done

r_query() {
    command -v Rscript >/dev/null || fail "Rscript not found; tools/install-deps.sh r installs it"
    Rscript -e "$1"
}
r_include=${TARNWICK_R_INCLUDE:-$(r_query 'cat(R.home("include"))')}
rcpp_include=${TARNWICK_RCPP_INCLUDE:-$(r_query 'cat(system.file("include", package = "Rcpp"))')}
libr=${TARNWICK_LIBR:-$(r_query 'cat(file.path(R.home("lib"), "libR.so"))')}
[ -f "$r_include/Rinternals.h" ] || fail "R's headers not found (got '$r_include')"
[ -f "$rcpp_include/Rcpp.h" ] || fail "Rcpp's headers not found (got '$rcpp_include')"
[ -f "$libr" ] || fail "R's shared library not found (got '$libr')"

rm -rf "$out/obj" "$out/include" "$out/smoke"
mkdir -p "$out/obj" "$out/include" "$out/smoke"

# Rconfig.h as R's Windows build makes it: the same macros as this R's, less
# the two that Windows lacks (PE has no symbol visibility, MinGW-w64 has no
# <alloca.h>). Found before R's own, it keeps the rest of this R's values.
sed -E 's@^#[[:space:]]*define[[:space:]]+(HAVE_VISIBILITY_ATTRIBUTE|HAVE_ALLOCA_H)([[:space:]].*)?$@/* #undef \1 */@' \
    "$r_include/Rconfig.h" > "$out/include/Rconfig.h"
if grep -Eq '^#[[:space:]]*define[[:space:]]+(HAVE_VISIBILITY_ATTRIBUTE|HAVE_ALLOCA_H)' "$out/include/Rconfig.h" ||
   ! grep -Eq '^#[[:space:]]*define[[:space:]]+SIZEOF_SIZE_T[[:space:]]+8' "$out/include/Rconfig.h"; then
    fail "cannot make a Windows Rconfig.h from $r_include/Rconfig.h: see $out/include/Rconfig.h"
fi

# The package's own preprocessor flags, as R CMD INSTALL reads them: from
# within src/, where their relative paths start, as does the compilation.
pkg_cppflags=""
if [ -f "$root/src/Makevars" ]; then
    pkg_cppflags=$(cd "$root/src" && printf 'print:\n\t@echo $(PKG_CPPFLAGS)\n' |
                   make -s --no-print-directory -f Makevars -f - print)
fi

# R's package flags on Windows: NDEBUG, -O2. -static keeps libgcc, libstdc++
# (and winpthread, for a posix-thread compiler) inside the DLL: it needs no
# compiler runtime DLL. The package's flags are split into words on purpose.
cppflags=(-I"$out/include" -I"$root/inst/include" -I"$r_include" -I"$rcpp_include" -DNDEBUG $pkg_cppflags)
cxxflags=(-std=gnu++14 -O2 -Wall)
ldflags=(-shared -s -static -static-libgcc -static-libstdc++)

sources=("$root"/src/*.cpp)
say "compiling ${#sources[@]} source units"
pids=()
for src in "${sources[@]}"; do
    (cd "$root/src" && exec "$CXX" "${cxxflags[@]}" "${cppflags[@]}" -c "$src" \
                             -o "$out/obj/$(basename "${src%.cpp}").o") &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "compilation failed"; done
objects=("$out"/obj/*.o)

# Every global symbol that the objects define is exported, as R's own
# Windows build does (text, data, read-only data, bss, common); .refptr.*
# are the compiler's local indirection cells, not names of the package.
{
    echo "LIBRARY Tarnwick.dll"
    echo "EXPORTS"
    "$NM" --defined-only "${objects[@]}" |
        awk 'NF == 3 && $2 ~ /^[BCDRT]$/ && $3 !~ /^\./ { print "    " $3 }' | LC_ALL=C sort -u
} > "$out/Tarnwick.def"

# What the library takes from R.dll: the names that the objects leave
# undefined and that a link without R's import library cannot resolve. That
# probe link is the real one less R, so the C and C++ runtimes, Windows'
# import libraries and the objects themselves resolve exactly what they
# will resolve then, whatever their versions. ld names each unresolved
# symbol in an "undefined reference to" message: in C locale quoted with
# `' (older binutils) or '' (newer), raw with --no-demangle. A data symbol
# is referenced through its __imp_ pointer, the name stripped of it.
undefined=$("$NM" -u "${objects[@]}" | awk 'NF == 2 { sub(/^__imp_/, "", $2); print $2 }' | LC_ALL=C sort -u)
probe_status=0
LC_ALL=C "$CXX" "${ldflags[@]}" -Wl,--no-demangle -o "$out/probe.dll" \
    "$out/Tarnwick.def" "${objects[@]}" >"$out/probe.log" 2>&1 || probe_status=$?
rm -f "$out/probe.dll"
from_r=$(sed -nE "s/.*undefined reference to [\`']([^']+)'.*/\1/p" "$out/probe.log" |
         sed 's/^__imp_//' | LC_ALL=C sort -u)
if [ "$probe_status" -ne 0 ] && [ -z "$from_r" ]; then
    cat "$out/probe.log" >&2
    fail "the link without R's import library failed, but not on undefined symbols"
fi
[ -n "$from_r" ] || fail "the objects take nothing from R: is src/ the package's?"
misread=$(LC_ALL=C comm -23 <(echo "$from_r") <(echo "$undefined"))
[ -z "$misread" ] ||
    fail "ld reported as undefined names that the objects do not reference:" $misread

# Functions are told from data by R's own library: its dynamic symbol table
# types data as objects (nm: D, B, R, V, G, S), functions as code (T, W, i).
# Data are imported as DATA: R's headers declare them LibExtern, dllimport
# on Windows, so they are reached through __imp_ pointers and only those.
# A name R does not define would fail at load time on Windows: stop here.
nm -D --defined-only "$libr" > "$out/libR.symbols" || fail "nm cannot read $libr"
echo "$from_r" > "$out/R.names"
awk -v symbols="$out/libR.symbols" -v libr="$libr" '
    FILENAME == symbols {
        if (NF >= 3) {
            name = $3
            sub(/@.*/, "", name)
            if ($2 ~ /^[TWi]$/) kind[name] = "function"
            else if ($2 ~ /^[BDGRSV]$/) kind[name] = "data"
        }
        next
    }
    kind[$1] == "function" { functions = functions "    " $1 "\n"; next }
    kind[$1] == "data"     { data = data "    " $1 " DATA\n"; next }
    { unknown = unknown " " $1 }
    END {
        if (unknown != "") {
            printf "windows: neither the C/C++ runtime, Windows nor R (%s) defines:%s\n", libr, unknown > "/dev/stderr"
            exit 1
        }
        print "; Generated by tools/windows/build.sh: what the objects take from R."
        print "LIBRARY R.dll"
        print "EXPORTS"
        printf "%s%s", functions, data
    }' "$out/libR.symbols" "$out/R.names" > "$out/R.def" ||
    fail "R.dll's import list cannot be made; the objects need names that nothing defines"
say "takes $(grep -c '^    ' "$out/R.def") names from R.dll ($(grep -c ' DATA$' "$out/R.def") of them data)"

"$DLLTOOL" --input-def "$out/R.def" --dllname R.dll --output-lib "$out/libR.dll.a"

say "linking Tarnwick.dll ($(($(wc -l < "$out/Tarnwick.def") - 2)) exports)"
"$CXX" "${ldflags[@]}" -o "$out/Tarnwick.dll" "$out/Tarnwick.def" "${objects[@]}" "$out/libR.dll.a"

# The smoke test's stand-in R.dll, exporting exactly the derived names.
awk '$1 != ";" && $1 != "LIBRARY" && $1 != "EXPORTS" && NF > 0 {
         print ($2 == "DATA" ? "R_DATA(" : "R_FUNCTION(") $1 ")"
     }' "$out/R.def" > "$out/smoke/r_symbols.h"
"$CC" -O2 -Wall -I"$out/smoke" -shared -s -static-libgcc \
    -o "$out/smoke/R.dll" "$here/stub_r.c" "$out/R.def"
"$CXX" "${cxxflags[@]}" -I"$root/inst/include" -s -static -static-libgcc -static-libstdc++ \
    -o "$out/smoke/smoke.exe" "$here/smoke.cpp"
say "built $out/Tarnwick.dll"

$build_only && exit 0
"$here/check.sh" all "$out"
"$here/smoke.sh" "$out"
