#!/bin/bash
# Checks of the cross-built Tarnwick.dll that need no Windows: its file
# format, its export table and its imports.
# Usage: tools/windows/check.sh format|exports|imports|all OUTDIR
set -euo pipefail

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

# The names that build.sh's generated R.def or Tarnwick.def lists, sorted.
def_names() {
    awk '!/^[[:space:]]*(;|$|LIBRARY|EXPORTS)/ { print $1 }' "$1" | LC_ALL=C sort
}

check_format() {
    if grep -q 'file format pei-x86-64$' <<<"$header" &&
       grep -q '^architecture: i386:x86-64' <<<"$header"; then
        pass "objdump reads a PE image for x86-64"
    else
        fail "objdump does not read a PE image for x86-64: $header"
    fi
    # The fields themselves, not their wording: optional header magic 0x20b
    # is PE32+, characteristics bit 0x2000 (IMAGE_FILE_DLL) marks a DLL.
    local magic characteristics
    magic=$(awk '$1 == "Magic" { print $2; exit }' <<<"$private")
    characteristics=$(awk '$1 == "Characteristics" { print $2; exit }' <<<"$private")
    if [ "$magic" = 020b ]; then
        pass "optional header is PE32+ (magic $magic)"
    else
        fail "optional header is not PE32+: magic '$magic'"
    fi
    if [[ $characteristics =~ ^0x[0-9a-fA-F]+$ ]] && (( characteristics & 0x2000 )); then
        pass "image is flagged as a DLL (characteristics $characteristics)"
    else
        fail "image is not flagged as a DLL: characteristics '$characteristics'"
    fi
}

# The names of the export table, one a line: the entries of its name
# pointer table, "[index] ... name" rows. Newer objdump puts a column
# header row and ordinal and hint columns in that table; only the rows that
# start with an index are entries, and the name is their last field.
exported_names() {
    awk '/^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
         inside && NF == 0 { exit }
         inside && /^[[:space:]]*\[[[:space:]]*[0-9]+\]/ { print $NF }' <<<"$private" | LC_ALL=C sort
}

# The export directory's own count of names, hexadecimal in objdump's output.
name_count() {
    awk '/^[[:space:]]*\[Name Pointer\/Ordinal\] Table[[:space:]]/ { print $NF; exit }' <<<"$private"
}

check_exports() {
    local exported name count
    exported=$(exported_names)
    count=$(name_count)
    # A misread table would not hold as many rows as the directory says.
    if [[ $count =~ ^[0-9a-fA-F]+$ ]] && [ -n "$exported" ] &&
       [ "$((16#$count))" -eq "$(wc -l <<<"$exported")" ]; then
        pass "read all $((16#$count)) entries of the export name table"
    else
        fail "export name table read as $(grep -c . <<<"$exported") names; the directory counts '$count'"
    fi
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
    else
        fail "$out/Tarnwick.def not found: build.sh writes it with the DLL"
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
    # The R.def that build.sh derived lists exactly what the library takes
    # from R.dll. Entry rows of an import block start with their address;
    # the column header row, whose layout differs between objdump versions,
    # does not. A name imported by name (all of R's are) is the last field.
    local from_r extra missing
    from_r=$(awk '/DLL Name: / { inside = ($3 == "R.dll"); next }
                  inside && NF == 0 { inside = 0; next }
                  inside && $1 ~ /^[0-9a-fA-F]+$/ && NF >= 3 { print $NF }' <<<"$private" | LC_ALL=C sort)
    if [ ! -f "$out/R.def" ]; then
        fail "$out/R.def not found: build.sh writes it with the DLL"
        return
    fi
    extra=$(LC_ALL=C comm -23 <(echo "$from_r") <(def_names "$out/R.def"))
    missing=$(LC_ALL=C comm -13 <(echo "$from_r") <(def_names "$out/R.def"))
    if [ -n "$from_r" ] && [ -z "$extra$missing" ]; then
        pass "takes from R.dll exactly the $(wc -l <<<"$from_r") names of the derived R.def"
    else
        [ -n "$from_r" ] || extra="(nothing imported from R.dll)"
        fail "imports from R.dll differ from the derived R.def:" \
             "${extra:+ not in R.def: $extra}${missing:+ not imported: $missing}"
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
