#!/bin/sh
# make gallery: renders the windows, menus, dialogs and button states
# of the desktop program to PNG files under <build>/gallery.
set -e
BUILD=${1:-build}
build=$(cd "$BUILD" && pwd)
out="$build/gallery"
tests="$build/tests/zorvik_gui_tests"
if [ ! -x "$tests" ]; then
  echo "gallery: $tests is not built" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen ZORVIK_GALLERY_DIR="$out" \
  "$tests" --gtest_filter='Gallery*' --gtest_brief=1
echo
echo "Pictures in $out:"
find "$out" -name '*.png' | sort
