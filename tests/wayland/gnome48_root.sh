#!/usr/bin/env bash
# The GNOME 48 desktop the `wayland` tests also run the program in: a minimal Debian 13 (trixie)
# made with debootstrap, with gnome-shell, mutter, XWayland, PipeWire, the desktop portal and
# the pieces the tests' own helpers run inside it.
#
#   tests/wayland/gnome48_root.sh ROOT
#
# Made once and then reused: ROOT/.hueloupe-complete is written last, so a root whose making
# was cut short is made again from scratch. Needs root (debootstrap, chroot, mount) and the
# Debian archive: a run that cannot reach it fails and says so in one line. The package
# installation runs in a mount namespace of its own, so its mounts end with it, however it ends.
set -euo pipefail

mirror=http://deb.debian.org/debian
suite=trixie
packages=(
    mutter gnome-shell xwayland pipewire pipewire-bin wireplumber
    xdg-desktop-portal xdg-desktop-portal-gnome dbus dbus-bin dbus-daemon
    # The dialog of global shortcuts: the desktop settings' provider the portal asks.
    gnome-control-center
    # The tests' helpers inside the session: gdbus, xdpyinfo, the default fonts and icons of
    # the dialogs, and the settings schemas the shell reads.
    libglib2.0-bin x11-utils fonts-cantarell adwaita-icon-theme gsettings-desktop-schemas
)

die() {
    echo "GNOME 48 root: $*" >&2
    exit 1
}

[ $# -eq 1 ] || die "usage: $0 ROOT"
target=$1
marker=$target/.hueloupe-complete
if [ -f "$marker" ]; then
    echo "GNOME 48 root: reusing $target"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot and mount)"
for tool in debootstrap curl unshare; do
    command -v "$tool" >/dev/null || die "$tool is missing: run scripts/setup.sh"
done
curl -sfI --max-time 30 "$mirror/dists/$suite/Release" >/dev/null ||
    die "the Debian archive ($mirror/dists/$suite/Release) cannot be reached: the GNOME 48 tests cannot run"

# A root left half-made (and nothing mounted in it: those mounts lived in namespaces that
# ended) is made again.
if [ -e "$target" ]; then
    if awk -v prefix="$(realpath "$target")/" 'index($2, prefix) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
        die "something is mounted under $target; not removing it"
    fi
    rm -rf --one-file-system "$target"
fi
mkdir -p "$(dirname "$target")"

start=$(date +%s)
echo "GNOME 48 root: debootstrap $suite into $target"
debootstrap --variant=minbase "$suite" "$target" "$mirror" >"$target.debootstrap.log" 2>&1 ||
    die "debootstrap failed (last lines of $target.debootstrap.log): $(tail -n 3 "$target.debootstrap.log" | tr '\n' ' ')"
strapped=$(date +%s)
archives=$target/var/cache/apt/archives
debs_size() { find "$archives" -name '*.deb' -printf '%s\n' 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
strap_debs=$(debs_size)

echo "GNOME 48 root: installing ${packages[*]}"
unshare --mount --propagation private env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 TARGET="$target" \
    bash -c '
        set -euo pipefail
        mount -t proc proc "$TARGET/proc"
        mount --rbind /sys "$TARGET/sys"
        mount --rbind /dev "$TARGET/dev"
        chroot "$TARGET" apt-get update -qq
        chroot "$TARGET" apt-get install -y -qq --no-install-recommends "$@"
    ' bash "${packages[@]}" >"$target.install.log" 2>&1 ||
    die "installing the desktop failed (last lines of $target.install.log): $(tail -n 3 "$target.install.log" | tr '\n' ' ')"
done_at=$(date +%s)
downloaded=$(( ($(debs_size) - strap_debs) / 1000000 ))
strap_downloaded=$(( strap_debs / 1000000 ))
rm -f "$archives"/*.deb

date -u +%FT%TZ >"$marker"
echo "GNOME 48 root: made in $((done_at - start)) s (debootstrap $((strapped - start)) s," \
    "the desktop $((done_at - strapped)) s), $(du -sh --one-file-system "$target" | cut -f1)," \
    "packages downloaded: ${strap_downloaded} MB + ${downloaded} MB"
