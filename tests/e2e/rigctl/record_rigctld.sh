#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records Hamlib's rigctld -m 2009 answering the protocol lines of
# protocol_lines.txt on a fresh simulated TS-850, into rigctld_answers.txt,
# and rigctld -m 2009 -o (its VFO mode) answering those of
# protocol_lines_vfo.txt on another, into rigctld_vfo_answers.txt: the
# references the program's rig server is held against.
#
# Usage: record_rigctld.sh [PATH/TO/ts850sim]   (default build/ts850sim)

set -eu
here=$(cd "$(dirname "$0")" && pwd)
sim=${1:-build/ts850sim}
. "$here/rig_test_lib.sh"

record() {  # record LINES ANSWERS [RIGCTLD OPTION...]
  local lines=$1 answers=$2 port
  shift 2
  port=$(free_port)
  # The radio as the side-by-side test starts it.
  start_sim "$work/radio$port" /dev/null
  rigctld -m 2009 "$@" -r "$work/radio$port" -s 4800 -T 127.0.0.1 -t "$port" > "$work/rigctld.log" 2>&1 &
  pids+=($!)
  wait_port "$port" || { cat "$work/rigctld.log"; exit 1; }
  python3 "$here/rig_client.py" "$port" < "$here/$lines" > "$work/answers"
  mv "$work/answers" "$here/$answers"
  echo "recorded $(rigctld --version | head -1) $* into $here/$answers"
}
record protocol_lines.txt rigctld_answers.txt
record protocol_lines_vfo.txt rigctld_vfo_answers.txt -o
