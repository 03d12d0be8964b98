#!/usr/bin/env bash
# Writes a PNG of every page and dialog of the driver's sheets, both models, and of the paper
# settings tool's main window, offscreen, into build/screenshots/ (builds the debug preset first),
# and refreshes the pictures the README shows in docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug >/dev/null
cmake --build --preset debug -j4 --target qv620-sheet-screenshots qv620pap-screenshots >/dev/null
rm -rf build/screenshots
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 build/bin/qv620-sheet-screenshots build/screenshots 2>/dev/null

# The paper settings tool's main window with the paper list of each model, and its image view,
# against a fresh store and settings of their own.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
QV620_HOME="$scratch/store" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch" \
  QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 build/bin/qv620pap-screenshots build/screenshots 2>/dev/null

# The paper settings tool's paper list (both models), edit dialog forms 130 and 161, wizard pages
# 103 and 104.
cmake --build --preset debug -j4 --target test_papdialogs >/dev/null
QV620_SCREENSHOT_DIR=build/screenshots QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 build/tests/test_papdialogs \
  --gtest_filter='*ColumnsFollowThePrinterModel:*BothFormsCarryTheirIdsLimitsAndLabels:*PagesHelpTextsAndTypeDefaults' \
  >/dev/null 2>&1

# The label editor's object property sheet: every page and the colour popup.
cmake --build --preset debug -j4 --target test_objectprops >/dev/null
mkdir -p build/screenshots
QV620_SCREENSHOT_DIR=build/screenshots QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 \
  build/tests/test_objectprops --gtest_filter='PropertySheet.Screenshots*' >/dev/null 2>&1

# The label editor's view, corner-mark and text dialogs, print dialog and preview
# (label-editor-*.png).
cmake --build --preset debug -j4 --target test_imagewidgets >/dev/null
QV620_SCREENSHOT_DIR=build/screenshots QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 build/tests/test_imagewidgets \
  --gtest_filter='ViewTest.PageSits*:ViewTest.EachTool*:ViewTest.Topmost*:ViewTest.CornerMarkSettings*:CornerMarkDialog.Method*:TextEditDialog.*:LabelPrint.Preview*:LabelPrint.PrintDialog*' \
  >/dev/null 2>&1

# The README's pictures.
for pair in main-window-qv620:main-window-qv620 main-window-qv610:main-window-qv610 \
  main-window-image:main-window-image qv620-document-318:print-settings-qv620 qv620-document-11:colour-settings-qv620; do
  cp "build/screenshots/${pair%%:*}.png" "docs/screenshots/${pair##*:}.png"
done
