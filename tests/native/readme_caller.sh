#!/bin/sh
# Builds and runs the native caller of README.md exactly as written there:
# the code blocks between "<!-- readme-caller: caller.cpp -->" and
# "<!-- readme-caller: build -->" and the next "<!-- /readme-caller -->"
# are the caller's source and the shell lines, run in a scratch directory
# whose build/lib is the library under test. The output must be the moves.
# Usage: readme_caller.sh README LIBRARY
set -eu
readme=$1
library=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The indented code block of one marked part, unindented; fails when the
# part is missing, unterminated or holds anything but indented lines.
block() {
    awk -v name="$1" '
        $0 == "<!-- readme-caller: " name " -->" { inside = 1; found = 1; next }
        inside && $0 == "<!-- /readme-caller -->" { inside = 0; next }
        inside && $0 == "" { print ""; next }
        inside && substr($0, 1, 4) == "    " { print substr($0, 5); next }
        inside { printf "README part %s: not an indented code line: %s\n", name, $0 > "/dev/stderr"; bad = 1 }
        END {
            if (!found) printf "README part %s: no such marker\n", name > "/dev/stderr"
            if (inside) printf "README part %s: no closing marker\n", name > "/dev/stderr"
            exit (!found || inside || bad)
        }' "$readme"
}

block caller.cpp >"$work/caller.cpp"
block build >"$work/build.sh"
mkdir "$work/build"
ln -s "$library" "$work/build/lib"

cat >"$work/expected" <<'MOVES'
The steps to move 3 disks
A-->C
A-->B
C-->B
A-->C
B-->A
B-->C
A-->C
F(10) = 55
fibonacci(47) does not fit a 32-bit integer; n must be at most 46
MOVES

echo "running, in $work:"
sed 's/^/    /' "$work/build.sh"
(cd "$work" && sh -eu build.sh) >"$work/output"
if ! cmp -s "$work/expected" "$work/output"; then
    echo "the caller's output is not the expected one:"
    diff "$work/expected" "$work/output" || true
    exit 1
fi
echo "the caller printed the expected moves"
