#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build (make fuzz) for a fixed time on its
# corpus, tests/fuzz/corpus/<target>/, which it only reads. New inputs the
# fuzzer finds go to <build>/fuzz-new/<target>/, crashes to
# <build>/fuzz-crashes/<target>/; crashes are printed, and make an exit status of 1.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz" >&2
  exit 1
fi
failed=()
for bin in "${targets[@]}"; do
  name=${bin##*/fuzz_}
  corpus="$root/tests/fuzz/corpus/$name"
  new="$build/fuzz-new/$name"
  crashes="$build/fuzz-crashes/$name"
  log="$build/fuzz-$name.log"
  rm -rf "$crashes"
  mkdir -p "$corpus" "$new" "$crashes"
  echo "== $name: ${seconds}s on $corpus (new inputs to $new, log $log)"
  "$bin" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$new" "$corpus" >"$log" 2>&1
  status=$?
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$log"
  echo "corpus: $(find "$corpus" -type f | wc -l) saved inputs, $(find "$new" -type f | wc -l) found"
  artifacts=("$crashes"/*)
  if [ $status -ne 0 ] || [ ${#artifacts[@]} -gt 0 ]; then
    failed+=("$name")
    echo "!! $name failed (exit $status); the fuzzer's report:"
    grep -E -A40 '^==[0-9]+==|check failed|runtime error|deadly signal|ERROR: libFuzzer' "$log" | head -80
    for a in "${artifacts[@]}"; do
      echo "-- $a ($(stat -c %s "$a") bytes); replay: $build/tests/fuzz/fuzz_$name $a"
      od -A d -t x1z "$a" | head -20
    done
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}"
  exit 1
fi
