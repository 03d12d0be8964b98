#!/usr/bin/env bash
# Writes a PNG of every page and dialog of the driver's sheets, both models, offscreen, into
# build/screenshots/ (builds the debug preset first).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
cmake --build --preset debug -j6 --target qv620-sheet-screenshots >/dev/null
rm -rf build/screenshots
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 build/bin/qv620-sheet-screenshots build/screenshots 2>/dev/null
