#!/usr/bin/env bash
# Takes the README's picture of the main window, docs/main-window.png, under Xvfb with a
# sample project open. Uses the release build of ./run.sh (or the given program).
# Usage: scripts/screenshot.sh [PATH/TO/cormander]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-packages.sh" xvfb x11-utils imagemagick

app="${1:-$here/build/release/src/app/cormander}"
cli="$(dirname "$app")/../cli/cormander-cli"
if [ ! -x "$app" ] || [ ! -x "$cli" ]; then
  echo "No configurator at $app: build it first with ./run.sh (or give its path)." >&2
  exit 1
fi

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A program folder with one project, remembered as the last one opened.
"$cli" --home "$work/home" new Plant >/dev/null
"$cli" --home "$work/home" pargen init Plant >/dev/null
printf '<Conf_Settings>\n  <lastproj>\n    <projectname>Plant</projectname>\n  </lastproj>\n</Conf_Settings>\n' \
  >"$work/home/Cormander.xml"

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x960x24 -nolisten tcp &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -m 700 "$work/run"
DISPLAY="$display" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb "$app" --home "$work/home" &
app_pid=$!
window=""
for _ in $(seq 100); do
  window="$(xwininfo -display "$display" -root -tree 2>/dev/null | awk '/ - Cormander / {print $1; exit}')"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The main window did not appear." >&2
  exit 1
fi
sleep 2   # let it paint
mkdir -p "$here/docs"
import -display "$display" -window "$window" "$here/docs/main-window.png"
echo "$here/docs/main-window.png"
