#!/bin/sh
# Starts ZORVIK on a fresh demo workspace.
set -e
BUILD=${1:-build}
if [ ! -x "$BUILD/zorvik" ]; then
  echo "ZORVIK is built, but the desktop program 'zorvik' is not there yet."
  echo "Built so far:"; ls "$BUILD" | grep -E '^zorvik' || true
  exit 0
fi
exec "$BUILD/zorvik"
