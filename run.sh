#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the configurator.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the configurator's window on (DISPLAY is not set)." >&2
  echo "Start it from a desktop session, or use the command-line tool instead:" >&2
  echo "  $here/build/release/src/cli/cormander-cli --help" >&2
  exit 2
fi
exec "$here/build/release/src/app/cormander" "$@"
