#!/bin/bash
# Checks of the cross-built Tarnwick.dll that need no Windows: its file
# format, its export table and its imports.
# Usage: tools/windows/check.sh format|exports|imports|all OUTDIR
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || { echo "usage: $0 format|exports|imports|all OUTDIR" >&2; exit 2; }
what=$1
out=$2
dll=$out/Tarnwick.dll
OBJDUMP=x86_64-w64-mingw32-objdump
command -v $OBJDUMP >/dev/null ||
    { echo "check: $OBJDUMP not found; tools/install-deps.sh windows installs it" >&2; exit 1; }
[ -f "$dll" ] || { echo "check: $dll not found; build it with tools/windows/build.sh" >&2; exit 1; }

# Read once: early-exiting readers of a pipe would kill objdump with SIGPIPE.
header=$($OBJDUMP -f "$dll")
private=$($OBJDUMP -p "$dll")

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The names of R.def's exports and of the generated Tarnwick.def, sorted.
def_names() {
    awk '!/^[[:space:]]*(;|$|LIBRARY|EXPORTS)/ { print $1 }' "$1" | LC_ALL=C sort
}

check_format() {
    if grep -q 'file format pei-x86-64' <<<"$header" &&
       grep -q 'architecture: i386:x86-64' <<<"$header"; then
        pass "objdump reads a PE image for x86-64"
    else
        fail "objdump does not read a PE image for x86-64: $header"
    fi
    if grep -Eq '^Magic[[:space:]]+020b' <<<"$private" &&
       grep -qx $'\tDLL' <<<"$(sed -n '/^Characteristics/,/^$/p' <<<"$private")"; then
        pass "optional header is PE32+ and the image is flagged as a DLL"
    else
        fail "not a PE32+ DLL image"
    fi
    # file(1) is a second, independent reader where it is installed.
    if command -v file >/dev/null; then
        local kind
        kind=$(file -b "$dll")
        if [[ $kind == "PE32+ executable (DLL)"*x86-64* ]]; then
            pass "file: $kind"
        else
            fail "file does not see a PE32+ x86-64 DLL: $kind"
        fi
    fi
}

# The names of the export table, one a line.
exported_names() {
    awk '/^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
             inside && NF == 0 { exit }
             inside { print $NF }' <<<"$private" | LC_ALL=C sort
}

check_exports() {
    local exported name
    exported=$(exported_names)
    if grep -Eq '^Name[[:space:]]+[0-9a-f]+ Tarnwick\.dll$' <<<"$private"; then
        pass "export directory names the library Tarnwick.dll"
    else
        fail "export directory does not name the library Tarnwick.dll"
    fi
    for name in R_init_Tarnwick _Tarnwick_fibonacci _Z9fibonaccii _Z8solutioni _Z5hanoiiccc _Z4movecc; do
        if grep -qxF "$name" <<<"$exported"; then
            pass "exports $name"
        else
            fail "does not export $name"
        fi
    done
    # Exactly the objects' global symbols: nothing of the static runtime leaks out.
    if [ -f "$out/Tarnwick.def" ]; then
        local extra missing
        extra=$(LC_ALL=C comm -23 <(echo "$exported") <(def_names "$out/Tarnwick.def"))
        missing=$(LC_ALL=C comm -13 <(echo "$exported") <(def_names "$out/Tarnwick.def"))
        if [ -z "$extra$missing" ]; then
            pass "exports exactly the $(wc -l <<<"$exported") global symbols of the objects"
        else
            fail "export table differs from the objects' global symbols:" \
                 "${extra:+ not in the objects: $extra}${missing:+ not exported: $missing}"
        fi
    fi
}

check_imports() {
    local dll_name bad=""
    while read -r dll_name; do
        case "${dll_name,,}" in
            r.dll|kernel32.dll|msvcrt.dll|api-ms-win-*.dll) ;;
            *) bad="$bad $dll_name" ;;
        esac
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$private")
    local listed
    listed=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$private" | paste -sd ' ')
    if [ -z "$bad" ]; then
        pass "imports only R.dll and Windows system DLLs: $listed"
    else
        fail "imports DLLs other than R.dll and Windows system DLLs (a compiler runtime?):$bad"
    fi
    # R.def lists exactly what the library takes from R.dll.
    local from_r extra
    from_r=$(awk '/DLL Name: / { inside = ($3 == "R.dll"); next }
                  inside && /Member-Name/ { next }
                  inside && NF == 0 { inside = 0; next }
                  inside { print $NF }' <<<"$private" | LC_ALL=C sort)
    extra=$(LC_ALL=C comm -13 <(echo "$from_r") <(def_names "$here/R.def"))
    if [ -n "$from_r" ] && [ -z "$extra" ]; then
        pass "takes from R.dll exactly the $(wc -l <<<"$from_r") names of R.def"
    else
        fail "R.def lists names that the library does not import; remove them:" $extra
    fi
}

case "$what" in
    format)  check_format ;;
    exports) check_exports ;;
    imports) check_imports ;;
    all)     check_format; check_exports; check_imports ;;
    *) echo "usage: $0 format|exports|imports|all OUTDIR" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "check: $failures check(s) failed" >&2; exit 1; }
