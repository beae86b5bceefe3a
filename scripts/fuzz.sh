#!/bin/sh
# Builds the scanner fuzzer with clang under ASan and UBSan and runs it
# for a bounded time (make fuzz), starting from fuzz/seeds and
# fuzz/regressions. FUZZ_SECONDS sets the time (default 60). A crash
# input is copied to fuzz/regressions/, where the core test
# FuzzRegressions replays it.
set -e
seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZORVIK_GUI=OFF -DZORVIK_TESTS=OFF -DZORVIK_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build $build --target scan_fuzzer -j "$(nproc)"
corpus=$build/corpus
mkdir -p $corpus $build/crashes
cp fuzz/seeds/* fuzz/regressions/* $corpus/
status=0
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  $build/fuzz/scan_fuzzer -max_total_time="$seconds" -max_len=4096 \
  -dict=fuzz/scan.dict -artifact_prefix=$build/crashes/ $corpus || status=$?
for found in $build/crashes/*; do
  [ -f "$found" ] || continue
  cp "$found" fuzz/regressions/
  echo "kept $(basename "$found") in fuzz/regressions/" >&2
done
exit $status
