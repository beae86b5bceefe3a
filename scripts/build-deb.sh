#!/bin/sh
# make deb: builds the Debian source package and the binary package from
# a copy of this source tree under build-deb/, so that dpkg-buildpackage,
# which writes its results beside the source folder, writes them into
# build-deb/ and nowhere else, and the tree itself gets no build files.
# Then lintian checks both; an error of lintian fails the build.
#   scripts/build-deb.sh [JOBS]
set -e
jobs=${1:-$(nproc)}
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build-deb
version=$(sed -n '1s/^zorvik (\([^)]*\)).*/\1/p' "$top/debian/changelog")
[ -n "$version" ] || { echo "build-deb: no version in debian/changelog" >&2; exit 1; }
src=$out/zorvik-$version

rm -rf "$out"
mkdir -p "$src"
# The files of the source tree: what git tracks and what it would track
# (new files not yet added), or everything but build folders outside git.
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' files |
    tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$src"
fi

cd "$src"
DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc
cd "$out"
rm -rf "$src"

lintian --tag-display-limit 0 zorvik_"$version"_*.changes >lintian.txt 2>&1 || true
cat lintian.txt
if grep -q '^E: ' lintian.txt; then
  echo "build-deb: lintian reports errors (build-deb/lintian.txt)" >&2
  exit 1
fi
echo
echo "Source: $(ls "$out"/zorvik_"$version".dsc)"
echo "Package: $(ls "$out"/zorvik_"$version"_*.deb)"
echo "Install it with: apt install ./build-deb/$(cd "$out" && ls zorvik_"$version"_*.deb)"
