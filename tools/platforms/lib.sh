# shellcheck shell=bash
# Shared helpers of the platform matrix, sourced by the scripts beside it:
# running a command inside a Debian root, packing, unpacking and removing
# roots safely. Needs root (debootstrap, chroot and mounts do).

# Cached root tarballs live outside any checkout; each run unpacks its roots
# in a work directory of its own.
PLATFORMS_CACHE=${PLATFORMS_CACHE:-/var/cache/tarnwick-platforms}
PLATFORMS_WORK=${PLATFORMS_WORK:-/var/tmp/tarnwick-platforms}
PLATFORMS_MIRROR=${PLATFORMS_MIRROR:-http://deb.debian.org/debian}

say() { echo "platforms: $*"; }
die() { echo "platforms: $*" >&2; exit 1; }

# Prints the mount points at or under DIR in this mount namespace
# (/proc/mounts escapes a space in a path as \040).
mounts_under() {
    local dir
    dir=$(realpath -m "$1")
    awk -v dir="$dir" '{ gsub(/\\040/, " ", $2) }
        $2 == dir || index($2, dir "/") == 1 { print $2 }' /proc/mounts
}

# Removes a root or work directory, refusing while anything is mounted under
# it; --one-file-system keeps rm out of any file system mounted in it all
# the same. The mounts of in_root live in namespaces of their own and never
# show here.
remove_tree() {
    local dir=$1 mounted
    [ -e "$dir" ] || return 0
    mounted=$(mounts_under "$dir")
    if [ -n "$mounted" ]; then
        echo "platforms: not removing $dir: mounted under it:" >&2
        echo "$mounted" >&2
        return 1
    fi
    rm -rf --one-file-system "$dir"
}

# in_namespace COMMAND...: runs COMMAND in a private mount namespace and PID
# namespace, where it may mount what it likes: when its last process ends,
# or unshare is killed (--kill-child then ends every process in the PID
# namespace), the kernel drops every mount made there, so none outlives the
# run. unshare ignores SIGTERM while it waits, so it runs in the background
# and stop_namespace (for a trap) ends it with SIGKILL.
namespace_pid=""
in_namespace() {
    local status=0
    unshare --mount --pid --fork --kill-child -- /bin/bash -euc \
        'mount --make-rprivate / && exec "$@"' in_namespace "$@" &
    namespace_pid=$!
    wait "$namespace_pid" || status=$?
    namespace_pid=""
    return "$status"
}
stop_namespace() {
    [ -n "$namespace_pid" ] || return 0
    kill -KILL "$namespace_pid" 2>/dev/null || true
    wait "$namespace_pid" 2>/dev/null || true
    namespace_pid=""
}

# in_root ROOT COMMAND...: runs COMMAND chrooted in ROOT, in a namespace of
# its own (in_namespace) where /proc, /sys and /dev (with a /dev/shm of its
# own, for wine) are mounted.
in_root() {
    local root=$1
    shift
    in_namespace /bin/bash -euc '
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
        exec chroot "$root" /usr/bin/env -i \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            HOME=/root LANG=C.UTF-8 TZ=UTC CI="${CI:-}" \
            DEBIAN_FRONTEND=noninteractive "$@"
    ' in_root "$root" "$@"
}

# enter_work NAME: makes a work directory NAME.XXXXXX under PLATFORMS_WORK,
# sets work and root (the root to unpack there), holds the directory's lock
# while this script runs (run.sh takes a work directory whose lock is free
# for a killed run's and removes it), and removes it on exit.
enter_work() {
    mkdir -p "$PLATFORMS_WORK"
    work=$(mktemp -d "$PLATFORMS_WORK/$1.XXXXXX")
    exec 9>"$work/.lock"
    flock -n 9
    root=$work/root
    trap 'stop_namespace; remove_tree "$work"' EXIT
    trap 'exit 130' INT TERM HUP
}

# pack DIR TARBALL: writes TARBALL whole or not at all.
pack() {
    local dir=$1 tarball=$2
    mkdir -p "$(dirname "$tarball")"
    tar --numeric-owner --xattrs --one-file-system -C "$dir" -I "zstd -T0 -3 -q" \
        -cf "$tarball.part" .
    mv -f "$tarball.part" "$tarball"
}

# unpack TARBALL DIR: DIR must not exist yet.
unpack() {
    local tarball=$1 dir=$2
    mkdir -p "$dir"
    tar --numeric-owner --xattrs -C "$dir" -I "zstd -T0 -q" -xf "$tarball"
}
