#!/usr/bin/env bash
# Redraws the PNG icons from dist/icons/cormander.svg (run by hand after changing the
# drawing; the PNGs are kept in the repository). Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
icons="$(cd "$(dirname "$0")/../dist/icons" && pwd)"
for size in 48 256; do
  mkdir -p "$icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$icons/cormander.svg" -o "$icons/${size}x${size}/cormander.png"
done
