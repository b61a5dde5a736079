#!/bin/bash
# Runs the smoke test of the cross-built Tarnwick.dll under wine: headless,
# in a throw-away wine prefix whose server is ended afterwards. The stand-in
# R.dll next to smoke.exe resolves the DLL's imports from R.
# Usage: tools/windows/smoke.sh OUTDIR   (as left by build.sh)
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
out=$(cd "$1" && pwd)
for f in Tarnwick.dll smoke/smoke.exe smoke/R.dll; do
    [ -f "$out/$f" ] || { echo "smoke: $out/$f not found; build it with tools/windows/build.sh" >&2; exit 1; }
done

command -v x86_64-w64-mingw32-objdump >/dev/null ||
    { echo "smoke: x86_64-w64-mingw32-objdump not found; tools/install-deps.sh windows installs it" >&2; exit 1; }
# smoke.exe reads what the DLL writes through the one C runtime they share.
for f in Tarnwick.dll smoke/smoke.exe; do
    grep -qi 'DLL Name: msvcrt\.dll$' <<<"$(x86_64-w64-mingw32-objdump -p "$out/$f")" ||
        { echo "smoke: FAIL: $f does not use msvcrt.dll, so smoke.exe cannot see its output" >&2; exit 1; }
done

# Debian's wine64 keeps its loader and server off PATH: in /usr/lib/wine up
# to trixie, in the multiarch /usr/lib/x86_64-linux-gnu/wine since.
find_tool() {
    local name dir
    for name in "$@"; do
        if command -v "$name" >/dev/null; then command -v "$name"; return; fi
        for dir in /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine; do
            if [ -x "$dir/$name" ]; then echo "$dir/$name"; return; fi
        done
    done
    echo "smoke: $1 not found; tools/install-deps.sh windows installs wine64" >&2
    exit 1
}
wine=$(find_tool wine64)
WINESERVER=$(find_tool wineserver64 wineserver)

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-wine.XXXXXX")
finish() {
    WINEPREFIX=$WINEPREFIX "$WINESERVER" -k 2>/dev/null || true
    # The server saves the registry into the prefix as it leaves; wait for it.
    WINEPREFIX=$WINEPREFIX "$WINESERVER" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap finish EXIT

# No display, no Mono or Gecko installers, no desktop menu entries.
export WINEPREFIX WINESERVER WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# The prefix's first start, apart so that its chatter goes to a log (a
# wine64 without 32-bit wine reports the missing syswow64 tools there).
start=$SECONDS
if ! timeout 300 "$wine" wineboot --init >"$WINEPREFIX/wineboot.log" 2>&1 </dev/null; then
    cat "$WINEPREFIX/wineboot.log" >&2
    echo "smoke: FAIL: wineboot could not set up the wine prefix" >&2
    exit 1
fi
echo "smoke: wine prefix ready in $((SECONDS - start)) s"

dll_path="Z:${out//\//\\}\\Tarnwick.dll"
echo "smoke: running smoke.exe under $wine"
start=$SECONDS
status=0
timeout 300 "$wine" "$out/smoke/smoke.exe" "$dll_path" </dev/null || status=$?
echo "smoke: wine finished in $((SECONDS - start)) s with status $status"
case "$status" in
    0)   ;;
    70)  echo "smoke: FAIL: the DLL called into the stand-in R.dll" >&2 ;;
    124) echo "smoke: FAIL: timed out" >&2 ;;
    *)   echo "smoke: FAIL" >&2 ;;
esac
exit "$status"
