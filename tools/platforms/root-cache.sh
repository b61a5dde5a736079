#!/bin/bash
# Prints the path of a cached tarball of a Debian SUITE root with the
# project's dependencies installed, making it first when it is missing or
# old: a minbase debootstrap (itself cached), set up for throwaway use, then
# tools/install-deps.sh with the groups that the CI targets need. The key in
# the file name changes with install-deps.sh, the groups and this script, so
# a change to any of them makes a fresh root.
# Usage: tools/platforms/root-cache.sh SUITE
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root_dir=$(cd "$here/../.." && pwd)
# shellcheck source=tools/platforms/lib.sh
. "$here/lib.sh"

[ $# -eq 1 ] || die "usage: $0 SUITE"
suite=$1
groups="r test check windows"
# Roots older than this are made anew, so that the matrix follows the suites.
max_age_days=${PLATFORMS_MAX_AGE_DAYS:-7}

key=$({ echo "$suite $groups"; cat "$root_dir/tools/install-deps.sh" "$0"; } |
      sha256sum | cut -c1-12)
base=$PLATFORMS_CACHE/$suite-base.tar.zst
deps=$PLATFORMS_CACHE/$suite-deps-$key.tar.zst

fresh() { [ -f "$1" ] && [ -n "$(find "$1" -mtime -"$max_age_days")" ]; }

mkdir -p "$PLATFORMS_CACHE" "$PLATFORMS_WORK"
# One maker per suite at a time; a second run waits and then finds the tarball.
exec 8>"$PLATFORMS_CACHE/$suite.lock"
flock 8
if fresh "$deps"; then
    echo "$deps"
    exit 0
fi

enter_work "cache-$suite"

start=$SECONDS
if fresh "$base"; then
    say "$suite: unpacking the cached minbase root" >&2
    unpack "$base" "$root"
else
    say "$suite: debootstrap --variant=minbase $suite" >&2
    # debootstrap mounts /proc and /sys in the root itself: in a namespace
    # of its own, they go when it ends, however it ends.
    in_namespace debootstrap --variant=minbase "$suite" "$root" "$PLATFORMS_MIRROR" \
        >"$work/debootstrap.log" 2>&1 || {
        tail -n 30 "$work/debootstrap.log" >&2
        die "$suite: debootstrap failed"
    }
    pack "$root" "$base"
fi

# Throwaway roots: the host's resolver; no service starts on installation.
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\n# Throwaway build root: no service starts here.\nexit 101\n' \
    >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
if [ "$suite" = sid ] || [ "$suite" = unstable ]; then
    cat >"$root/etc/apt/apt.conf.d/99tarnwick-valid-until" <<'EOF'
// The mirror serves a snapshot of unstable whose Release file is past its
// Valid-Until date; apt would refuse it. Only for this throwaway root.
Acquire::Check-Valid-Until "false";
EOF
fi

say "$suite: installing the project's dependencies (tools/install-deps.sh $groups)" >&2
install -m 755 "$root_dir/tools/install-deps.sh" "$root/tmp/install-deps.sh"
# shellcheck disable=SC2086  # the groups are words
in_root "$root" /tmp/install-deps.sh $groups >"$work/install.log" 2>&1 || {
    tail -n 30 "$work/install.log" >&2
    die "$suite: installing the dependencies failed"
}
in_root "$root" apt-get clean
rm -f "$root/tmp/install-deps.sh"
rm -rf "$root/var/lib/apt/lists/"*

pack "$root" "$deps"
# Older keys of this suite are of no more use.
find "$PLATFORMS_CACHE" -maxdepth 1 -name "$suite-deps-*.tar.zst" ! -path "$deps" -delete
say "$suite: root ready in $((SECONDS - start)) s ($(du -h "$deps" | cut -f1))" >&2
echo "$deps"
