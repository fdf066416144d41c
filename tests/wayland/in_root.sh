#!/usr/bin/env bash
# Runs one program of a test session inside a desktop root (tests/wayland/gnome48_root.sh):
#
#   tests/wayland/in_root.sh ROOT PROGRAM [ARGUMENT...]
#
# In a mount namespace of its own it mounts proc, sys, dev (with dev/pts) and a tmpfs on /run under
# ROOT and binds the host's /tmp there (the X11 sockets and lock files, and the test's folder
# with the session's runtime directory, bus sockets and home), then runs PROGRAM chrooted,
# with this environment. The mounts belong to that namespace: they end with the program and
# its children, however they end, and are never seen outside. The program replaces the
# script, so signals reach it directly.
set -euo pipefail

[ $# -ge 2 ] || {
    echo "usage: $0 ROOT PROGRAM [ARGUMENT...]" >&2
    exit 2
}
root=$1
[ -f "$root/.hueloupe-complete" ] || {
    echo "in_root: $root is not a complete desktop root (tests/wayland/gnome48_root.sh makes it)" >&2
    exit 2
}
if [ -z "${HUELOUPE_IN_ROOT_NAMESPACE:-}" ]; then
    HUELOUPE_IN_ROOT_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi
shift
unset HUELOUPE_IN_ROOT_NAMESPACE
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"  # with dev/pts and dev/shm
mount -t tmpfs -o mode=0755 tmpfs "$root/run"
mount --rbind /tmp "$root/tmp"
exec chroot "$root" "$@"
