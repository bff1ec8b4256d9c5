#!/usr/bin/env bash
# Refreshes the README's picture of the editor and the user manual's pictures from the output of the
# tests that draw the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target editor_tests program_data_tests
OUT="$PWD/$BUILD_DIR/test-output"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen NRV_TEST_OUTPUT="$OUT" \
  "$BUILD_DIR/bin/editor_tests" --gtest_filter='EnglishPanes.EveryPaneAndTheStatusBarReadInEnglish'
cp "$OUT/editor_with_design.png" docs/editor.png
echo "docs/editor.png refreshed"
rm -rf "$OUT/manual"
QT_QPA_PLATFORM=offscreen NRV_TEST_OUTPUT="$OUT" "$BUILD_DIR/bin/program_data_tests" --gtest_filter='ManualPictures.*'
mkdir -p docs/manual
cp "$OUT"/manual/*.png docs/manual/
echo "docs/manual/ refreshed"
