#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the C++ sources against .clang-format (the layout of every file in
# src/, tests/ and bench/), then the names in src/ against .clang-tidy:
# constants and enumerators in lowerCamel like functions, types in
# UpperCamel. Reads the compile commands of a configured build directory
# (first argument, default build).
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
cd "$(dirname "$0")/.."

if command -v clang-format >/dev/null; then
  unformatted=$(git ls-files -- '*.cpp' '*.h' '*.h.in' 2>/dev/null |
    xargs -r -P "$jobs" -n 16 sh -c 'for f; do clang-format "$f" | cmp -s - "$f" || echo "$f"; done' sh | sort)
  if [ -n "$unformatted" ]; then
    echo "Files not laid out as .clang-format says (clang-format -i FILE):" >&2
    echo "$unformatted" >&2
    exit 1
  fi
  echo "layout check: the C++ sources follow .clang-format"
else
  echo "clang-format not found: the layout check is skipped (scripts/deps.sh installs it)"
fi
if ! command -v clang-tidy >/dev/null; then
  echo "clang-tidy not found: the naming check is skipped (scripts/deps.sh installs it)"
  exit 0
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure the build first (make build)" >&2
  exit 1
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# clang does not know some of g++'s warning options; they are left to the compiler.
find src -name '*.cpp' | sort |
  xargs -P "$jobs" -n 8 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null |
  grep -E 'warning: invalid case style' | sort -u >"$report" || true
if [ -s "$report" ]; then
  echo "Names that do not follow .clang-tidy's naming rules:" >&2
  cat "$report" >&2
  exit 1
fi
echo "naming check: src/ follows .clang-tidy"
