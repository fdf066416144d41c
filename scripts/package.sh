#!/usr/bin/env bash
# Builds the Debian package hueloupe_VERSION_ARCH.deb in build-package/ (the package preset:
# installed under /usr, Debian's hardening flags, no tests) and checks it with lintian, which
# fails the run on any error. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

# The compiler and linker flags Debian builds its own packages with (hardening included).
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package

rm -f build-package/hueloupe_*.deb
cpack --preset package >/dev/null
debs=(build-package/hueloupe_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "package: cpack made no single hueloupe_*.deb in build-package/" >&2
    exit 1
fi
deb=${debs[0]}

echo "package: lintian $deb"
lintian --fail-on error --display-info "$deb"
echo "package: $deb"
