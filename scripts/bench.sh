#!/bin/sh
# Runs the benchmarks built in the given build directory (make bench).
set -e
build=${1:-build-bench}
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program"
done
