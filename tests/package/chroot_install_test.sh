#!/usr/bin/env bash
# The Debian package on a clean Debian 12: makes a minimal bookworm with debootstrap, installs
# the package there with apt-get (its dependencies come from the archive), runs the installed
# program (--version, --help, headless snapshots of docs/chart.png, compared pixel for pixel
# with the build tree's program), then purges the package and checks that none of the files it
# installed is left.
#
#   tests/package/chroot_install_test.sh [PACKAGE.deb]
#
# Without an argument it takes the one build-package/hueloupe_*.deb that scripts/package.sh
# makes. The build tree's program is build/app/hueloupe; the chroot is made in
# build/package-test/ and removed after a run that passed. Needs root (debootstrap, chroot,
# mount) and the Debian archive: a run that cannot reach it fails and says so.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
work=$build/package-test
target=$work/chroot
mirror=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security
name=hueloupe

die() {
    echo "package test: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot and mount)"
for tool in debootstrap wget compare dpkg-deb; do
    command -v "$tool" >/dev/null || die "$tool is missing: run scripts/setup.sh"
done
built=$build/app/hueloupe
[ -x "$built" ] || die "no build tree program $built: build first (scripts/build.sh)"

if [ $# -ge 1 ]; then
    deb=$1
else
    debs=("$root"/build-package/${name}_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
        die "want one build-package/${name}_*.deb (scripts/package.sh makes it), found ${#debs[@]}"
    deb=${debs[0]}
fi
[ -f "$deb" ] || die "no package $deb"
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
version=$(dpkg-deb -f "$deb" Version)

# Mounts made under the chroot, undone on every exit; a folder that still has one is never
# removed (rm would reach into the host's /proc).
mounts_below() {
    awk -v prefix="$target/" 'index($2, prefix) == 1 { print $2 }' /proc/mounts | sort -r
}
unmount_all() {
    local point
    for point in $(mounts_below); do
        umount "$point" 2>/dev/null || umount -l "$point"
    done
}
remove_chroot() {
    unmount_all
    [ -z "$(mounts_below)" ] || die "mounts remain under $target; not removing it"
    rm -rf --one-file-system "$target"
}
trap unmount_all EXIT

# The chroot's programs see none of the caller's environment.
in_chroot() {
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive chroot "$target" "$@"
}

passed=0
failed=0
check() {  # description, then a command that succeeds when the check holds
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}

started=$SECONDS
for archive in "$mirror/dists/bookworm/InRelease" "$security/dists/bookworm-security/InRelease"; do
    wget -q -T 30 -t 2 -O /dev/null "$archive" ||
        die "cannot reach the Debian archive ($archive): the chroot and the package's dependencies come from it"
done

mkdir -p "$work"
remove_chroot
echo "package test: debootstrap bookworm into $target"
debootstrap --variant=minbase bookworm "$target" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    die "debootstrap failed (the last lines of $work/debootstrap.log: $(tail -n 3 "$work/debootstrap.log" | tr '\n' ' '))"
cat >"$target/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
# Packages installed into a chroot start no services.
printf '#!/bin/sh\nexit 101\n' >"$target/usr/sbin/policy-rc.d"
chmod 755 "$target/usr/sbin/policy-rc.d"
mount -t proc proc "$target/proc"

echo "package test: apt-get install ./$(basename "$deb")"
in_chroot apt-get update >"$work/apt-update.log" 2>&1 ||
    die "apt-get update in the chroot failed (see $work/apt-update.log)"
mkdir -p "$target/tmp/package"
install -m 644 "$deb" "$target/tmp/package/"
# Recommends (the portal, PipeWire) are left out: the dependencies alone must carry the program.
in_chroot apt-get install -y --no-install-recommends "/tmp/package/$(basename "$deb")" \
    >"$work/apt-install.log" 2>&1 ||
    die "apt-get install of the package failed (see $work/apt-install.log)"
in_chroot dpkg-query -L "$name" >"$work/files.list"
echo "package test: installed with $(grep -c '^Setting up' "$work/apt-install.log") packages set up" \
    "in $((SECONDS - started)) s"

# --- the installed program ------------------------------------------------------------------
no_missing_libraries() {
    local libraries
    libraries=$(in_chroot ldd /usr/bin/hueloupe) || return 1
    ! grep 'not found' <<<"$libraries"
}
check "every library of /usr/bin/hueloupe is found" no_missing_libraries

version_matches() {
    local shown
    shown=$(in_chroot hueloupe --version) || return 1
    [ "$shown" = "hueLOUPE $version" ] && [ "$shown" = "$("$built" --version)" ] ||
        { echo "  shown: '$shown', package $version, build tree '$("$built" --version)'"; return 1; }
}
check "hueloupe --version shows the package's version" version_matches

help_matches() {
    diff <(in_chroot hueloupe --help) <("$built" --help)
}
check "hueloupe --help is the build tree's usage text" help_matches

help_page_installed() {
    # Where the program looks for it from /usr/bin (ui/help_url.cpp).
    cmp "$target/usr/bin/../share/hueloupe/help.html" "$root/resources/help.html"
}
check "the help page is installed where the program looks for it" help_page_installed

shipped() {
    local path
    for path in /usr/share/applications/io.github.hueloupe.HueLoupe.desktop \
        /usr/share/metainfo/io.github.hueloupe.HueLoupe.metainfo.xml \
        /usr/share/icons/hicolor/48x48/apps/io.github.hueloupe.HueLoupe.png \
        /usr/share/icons/hicolor/128x128/apps/io.github.hueloupe.HueLoupe.png \
        /usr/share/icons/hicolor/256x256/apps/io.github.hueloupe.HueLoupe.png \
        /usr/share/icons/hicolor/scalable/apps/io.github.hueloupe.HueLoupe.svg \
        /usr/share/man/man1/hueloupe.1.gz /usr/share/doc/hueloupe/copyright; do
        grep -qx "$path" "$work/files.list" || { echo "  not in the package: $path"; return 1; }
    done
}
check "the desktop entry, AppStream file, icons, manual page and copyright are installed" shipped

# The same snapshot runs in the build tree and in the chroot, from a folder holding the chart,
# so that even the state files' texts can be compared.
snapshot_runs=(
    "multi-patch --multi-patch --pointer 1460,480 --points 125,125;275,125;1460,500;1380,300;1600,700;425,125;725,425"
    "line --pointer 1500,500 --line 1100,480,1820,520"
    "noise --pointer 1500,500 --line 1100,480,1820,520 --noise-panel"
)
mkdir -p "$work/expected" "$target/tmp/snapshots"
cp "$root/docs/chart.png" "$work/expected/chart.png"
cp "$root/docs/chart.png" "$target/tmp/snapshots/chart.png"
same_pictures() {  # run name
    local shot differing
    for shot in main scope; do
        differing=$(compare -metric AE "$work/expected/$1/$shot.png" \
            "$target/tmp/snapshots/$1/$shot.png" null: 2>&1) || true
        [ "$differing" = "0" ] || { echo "  $1/$shot.png: $differing pixels differ"; return 1; }
    done
    cmp "$work/expected/$1/state.json" "$target/tmp/snapshots/$1/state.json"
}
for run in "${snapshot_runs[@]}"; do
    read -r -a words <<<"$run"
    shot=${words[0]}
    options=("${words[@]:1}" --passes 3 --snapshot "$shot" --dump-state "$shot/state.json")
    rm -rf "${work:?}/expected/$shot"
    (cd "$work/expected" && "$built" --screen-image chart.png "${options[@]}") ||
        die "the build tree's snapshot '$shot' failed"
    if in_chroot sh -c 'cd /tmp/snapshots && exec hueloupe --screen-image chart.png "$@"' sh \
        "${options[@]}"; then
        check "headless snapshot '$shot' is pixel for pixel the build tree's" same_pictures "$shot"
    else
        check "headless snapshot '$shot' runs in the chroot" false
    fi
done

# --- purged, nothing is left ------------------------------------------------------------------
echo "package test: apt-get purge $name"
in_chroot apt-get purge -y "$name" >"$work/apt-purge.log" 2>&1 ||
    die "apt-get purge failed (see $work/apt-purge.log)"
not_installed() {
    ! in_chroot dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null | grep -q '^.i'
}
check "the package is no longer installed" not_installed
nothing_left() {
    local path left=0
    while IFS= read -r path; do
        case $path in /usr/*) ;; *) continue ;; esac  # dpkg lists "/." first
        [ -e "$target$path" ] || [ -L "$target$path" ] || continue
        # A folder another package owns (/usr/share, /usr/bin) stays by right.
        if [ -d "$target$path" ] && [ ! -L "$target$path" ] &&
            in_chroot dpkg-query -S "$path" >/dev/null 2>&1; then
            continue
        fi
        echo "  left behind: $path"
        left=1
    done <"$work/files.list"
    [ "$left" -eq 0 ]
}
check "none of the package's files or folders is left under /usr" nothing_left

trap - EXIT
if [ "$failed" -eq 0 ]; then
    remove_chroot
else
    unmount_all
    echo "package test: the chroot is kept in $target"
fi
echo "package test: $((SECONDS - started)) s"
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
