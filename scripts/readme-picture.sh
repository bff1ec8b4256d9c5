#!/usr/bin/env bash
# Refreshes the README's picture of the editor and the user manual's pictures from the output of the
# tests that draw the editor, the browser and the installer. The browser's picture shows the designs
# that the editor's picture tests save, so those run first.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target editor_tests program_data_tests browser_tests quenloft_tests
OUT="$PWD/$BUILD_DIR/test-output"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen NRV_TEST_OUTPUT="$OUT" \
  "$BUILD_DIR/bin/editor_tests" --gtest_filter='EnglishPanes.EveryPaneAndTheStatusBarReadInEnglish'
cp "$OUT/editor_with_design.png" docs/editor.png
echo "docs/editor.png refreshed"
rm -rf "$OUT/manual"
for tests in program_data_tests browser_tests quenloft_tests; do
  QT_QPA_PLATFORM=offscreen NRV_TEST_OUTPUT="$OUT" NRV_MANUAL_DESIGNS="$OUT/manual/designs" \
    "$BUILD_DIR/bin/$tests" --gtest_filter='ManualPictures.*'
done
mkdir -p docs/manual
cp "$OUT"/manual/*.png docs/manual/
echo "docs/manual/ refreshed"
