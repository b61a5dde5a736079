#!/bin/bash
# The platform matrix (make platforms): the CI targets in fresh Debian
# bookworm, trixie and sid roots, and test and check on this machine with
# clang++, all rows at once. Prints one table of the versions found and of
# each target's result and time (also in build/platforms/table.md, the logs
# beside it) and fails if any cell fails.
# The copy tested is the working tree's tracked files (on a clean clone, the
# commit); PLATFORMS_SOURCE=head takes the commit alone.
# PLATFORMS_ROWS and PLATFORMS_TARGETS pick a part of the matrix.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$(cd "$here/../.." && pwd)
# shellcheck source=tools/platforms/lib.sh
. "$here/lib.sh"

all_targets="test check valgrind gctorture sanitize windows"
host_targets="test check"
read -r -a rows <<<"${PLATFORMS_ROWS:-bookworm trixie sid host-clang}"
read -r -a targets <<<"${PLATFORMS_TARGETS:-$all_targets}"
out=$project/build/platforms

[ "$(id -u)" -eq 0 ] || die "debootstrap, chroot and mounts need root: sudo make platforms"

# Host tools: debootstrap, zstd, clang and git.
"$project/tools/install-deps.sh" platforms

# Work directories of runs that were killed: their lock is free.
mkdir -p "$PLATFORMS_WORK"
for dir in "$PLATFORMS_WORK"/run-* "$PLATFORMS_WORK"/cache-*; do
    [ -d "$dir" ] && [ -n "$(find "$dir" -maxdepth 0 -mmin +1)" ] || continue
    if flock -n "$dir/.lock" true 2>/dev/null; then
        say "removing the stale $dir"
        remove_tree "$dir"
    fi
done

remove_tree "$out"
mkdir -p "$out"

# The tracked files as they stand; stash create makes a commit of them
# without touching the working tree or any ref, and nothing when clean.
cd "$project"
tree=HEAD
if [ "${PLATFORMS_SOURCE:-worktree}" != head ]; then
    tree=$(git -c user.name=platforms -c user.email=platforms@localhost stash create)
    tree=${tree:-HEAD}
fi
git archive --format=tar -o "$out/source.tar" "$tree"
say "testing $(git rev-parse --short HEAD)$([ "$tree" = HEAD ] || echo ' with the uncommitted changes')"

pids=()
stop() {
    trap - INT TERM HUP
    say "stopping"
    # Each row leads a process group of its own: end all that it started.
    for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true; done
    wait
    exit 130
}
trap stop INT TERM HUP

start=$SECONDS
for row in "${rows[@]}"; do
    row_targets=("${targets[@]}")
    if [ "$row" = host-clang ]; then
        row_targets=()
        for t in "${targets[@]}"; do
            case " $host_targets " in *" $t "*) row_targets+=("$t") ;; esac
        done
    fi
    setsid "$here/row.sh" "$row" "$out/source.tar" "$out" "${row_targets[@]}" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
wall=$((SECONDS - start))

# cell ROW TARGET, for a target that the row was to run: "pass 83 s",
# "fail 12 s", or why it has no result (the root was not made, or the row
# stopped before it).
cell() {
    local result=$out/$1/$2.result status secs
    if [ -f "$result" ]; then
        read -r status secs <"$result"
        echo "$status $secs s"
    elif grep -qs '^fail' "$out/$1/setup.result"; then
        echo "fail (no root)"
    else
        echo "fail (not run)"
    fi
}

failed=0 passes=0 fails=0
{
    echo "| row | R | Rcpp | compiler | ${all_targets// / | } |"
    echo "|---|---|---|---|$(for _ in $all_targets; do printf -- '---|'; done)"
    for row in "${rows[@]}"; do
        r='?' rcpp='?' compiler='?'
        [ -f "$out/$row/versions" ] && read -r r rcpp compiler <"$out/$row/versions"
        line="| $row | $r | $rcpp | $compiler |"
        for t in $all_targets; do
            c=-
            case " ${targets[*]} " in *" $t "*) c=$(cell "$row" "$t") ;; esac
            [ "$row" = host-clang ] && case " $host_targets " in *" $t "*) ;; *) c=- ;; esac
            case "$c" in
                pass*) passes=$((passes + 1)) ;;
                fail*) c="**$c**"; failed=1; fails=$((fails + 1)) ;;
            esac
            line="$line $c |"
        done
        echo "$line"
    done
} >"$out/table.md"

echo
cat "$out/table.md"
echo
say "$((wall / 60)) min $((wall % 60)) s for the matrix; logs in $out"
for result in "$out"/*/*.result; do
    [ -f "$result" ] && grep -q '^fail' "$result" || continue
    log=${result%.result}.log
    [ -f "$log" ] || log=$(dirname "$result")/setup.log
    echo "---- failed: $log (last lines)"
    tail -n 8 "$log" || true
done
echo "platforms: $passes passed, $fails failed"
exit "$failed"
