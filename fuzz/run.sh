#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS on a working copy of its corpus.
# Fails on any crash, sanitizer report, leak or time-out.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
# Result files are written for every input: keep them in memory where the machine allows.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
BUILD=build-fuzz
JOBS=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUPPLYSIM_FUZZ=ON >/dev/null
targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$JOBS" --target $targets
for target in $targets; do
  name=${target#fuzz_}
  work=fuzz/corpus-work/$name
  mkdir -p "$work"
  cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  echo "== $target: ${SECONDS_EACH}s"
  log=$BUILD/$target.log
  set +e
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$BUILD/$target" -max_total_time="$SECONDS_EACH" -timeout=30 -rss_limit_mb=4096 -max_len=16384 \
      -print_final_stats=1 -artifact_prefix="$BUILD/$target-" "$work" >"$log" 2>&1
  status=$?
  set -e
  grep -v -E '^#[0-9]+' "$log" | tail -n 40
  if [ "$status" -ne 0 ]; then
    echo "$target failed with status $status" >&2
    exit "$status"
  fi
done
