#!/usr/bin/env bash
# Pictures of every window of a converter type under Xvfb, at a screen size and a scale
# factor, and the list of what does not show whole (see tools/window-shots).
# Usage: scripts/window-shots.sh BUILD_DIR OUT_DIR [SCALE] [WIDTHxHEIGHT] [TYPE] [LANGUAGE_FILE]
#   e.g. scripts/window-shots.sh build/asan /tmp/shots 1.5 1366x768 8
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
out="$2"
scale="${3:-1}"
screen="${4:-1366x768}"
type="${5:-8}"
lang="${6:-}"
"$here/scripts/install-packages.sh" xvfb x11-utils
cmake --build "$build" --target window-shots >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -m 700 "$work/run"
mkdir -p "$out"
DISPLAY="$display" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
  ASAN_OPTIONS=detect_leaks=0 "$build/tools/window-shots/window-shots" "$type" "$out" $lang
