#!/bin/sh
# Installs the Debian packages a task needs: as root through apt-get
# (with 'apt-get update' first), otherwise it prints the exact install
# line and stops.  Usage: scripts/deps.sh core|gui|test|fuzz|display|bench|meta|deb ...
set -e
pkgs=""
for set in "$@"; do
  case "$set" in
    core) pkgs="$pkgs cmake ninja-build g++ binutils make pkg-config libgtest-dev libgmime-3.0-dev libicu-dev libxxhash-dev" ;;
    test) pkgs="$pkgs python3" ;;
    gui)  pkgs="$pkgs qt6-base-dev qt6-translations-l10n libgl-dev libxcb1-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core" ;;
    fuzz) pkgs="$pkgs clang libclang-rt-14-dev" ;;
    display) pkgs="$pkgs xvfb xauth" ;;
    # make bench: the start-up benchmark's bare X server, and ripgrep,
    # which the search benchmark runs beside grep.
    bench) pkgs="$pkgs xvfb xauth ripgrep" ;;
    # The validators of the installed tree (scripts/check-install.sh).
    meta) pkgs="$pkgs desktop-file-utils appstream groff-base" ;;
    # Building and checking the Debian package (make deb).
    deb)  pkgs="$pkgs build-essential debhelper dpkg-dev lintian" ;;
    *) echo "deps.sh: unknown set '$set'" >&2; exit 2 ;;
  esac
done
missing=""
for p in $pkgs; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing:$missing"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
else
  echo "These Debian packages are missing. Install them with:" >&2
  echo "  sudo apt-get install$missing" >&2
  exit 1
fi
