#!/usr/bin/env bash
# Refreshes the README's picture of the editor from the English panes test's output.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target editor_tests
mkdir -p "$BUILD_DIR/test-output"
QT_QPA_PLATFORM=offscreen NRV_TEST_OUTPUT="$PWD/$BUILD_DIR/test-output" \
  "$BUILD_DIR/bin/editor_tests" --gtest_filter='EnglishPanes.EveryPaneAndTheStatusBarReadInEnglish'
cp "$BUILD_DIR/test-output/editor_with_design.png" docs/editor.png
echo "docs/editor.png refreshed"
