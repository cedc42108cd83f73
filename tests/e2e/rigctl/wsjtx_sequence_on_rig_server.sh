#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# WSJT-X's call sequence for split on the radio and a Tune, through Hamlib's
# own library (wsjtx_sequence.py), against the program's rig server on a
# simulated TS-850: every call returns 0, and the radio is sent what split
# operation needs and refuses nothing.
#
# Usage: wsjtx_sequence_on_rig_server.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when tmux, python3 or Hamlib's library is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
tmux_socket="rigwsjtx$$"
. "$here/rig_test_lib.sh"
require_tools tmux python3
if ! ldconfig -p | grep -q 'libhamlib\.so'; then
  echo "Hamlib's library (libhamlib4) is not installed; skipping"
  exit 77
fi
port=$(free_port)

start_program_on_sim "$port" || exit 1

if timeout 120 python3 "$here/wsjtx_sequence.py" "$port" > "$work/calls"; then
  echo "ok    every call of the sequence returned 0"
else
  echo "FAIL  a call of the sequence failed:"
  failures=$((failures + 1))
fi
cat "$work/calls"
sent=$(grep -ao 'pc -> radio  "[^"]*' "$work/trace" | sed 's/.*"//' | tr -d '\n')
for command in "FA00014074000;" "FR0;FT1;" "FB00014075500;" "TX;" "RX;" "FR0;FT0;"; do
  check "the radio was sent $command" yes "$([[ $sent == *"$command"* ]] && echo yes || echo no)"
done
check "the radio refused nothing" 0 "$(grep -ac 'radio -> pc  "?;"' "$work/trace")"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
