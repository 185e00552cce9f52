#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages the project needs when they
# are missing (as root), then configures and builds into the given folder.
# Usage: scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail

# Every Debian package the build, the tests and the tools need.
PACKAGES=(
  cmake ninja-build g++ pkg-config
  # faster rebuilds and links
  ccache mold
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
  libgl-dev
  libxml2-utils
  smitools
  iproute2
  # the Debian package (cpack: dpkg-shlibdeps, file) and the install test's validators
  file dpkg-dev desktop-file-utils appstream man-db groff-base
)

"$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"

build_dir="$1"
shift
here="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$here" -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
