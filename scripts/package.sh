#!/usr/bin/env bash
# Builds the Debian package of Cormander from a release build (the one ./run.sh uses) and
# prints its path. Install it with: apt-get install ./build/package/cormander_*.deb
# Usage: scripts/package.sh [cmake options...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/release"
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@"
out="$here/build/package"
mkdir -p "$out"
rm -f "$out"/cormander_*.deb
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/cormander_*.deb
