#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Split with VFO B left on another band, through Hamlib's own client
# (split_through_hamlib.py), against the program's rig server as it starts
# and in VFO mode (--rig-server-vfo-mode), each on a simulated TS-850 of its
# own: VFO B's frequency is read as the radio has it, the radio transmits on
# the frequency the client set, and its receiver never leaves VFO A. Lines
# that name no VFO work in either mode: rigctl's command line as typed,
# gpredict's padded frequency, CQRLOG's "fmv".
#
# Usage: split_through_hamlib.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when tmux, python3, rigctl or Hamlib's library is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
tmux_socket="rigsplit$$"
. "$here/rig_test_lib.sh"
require_tools tmux python3 rigctl
if ! ldconfig -p | grep -q 'libhamlib\.so'; then
  echo "Hamlib's library (libhamlib4) is not installed; skipping"
  exit 77
fi
port=$(free_port)
vfo_port=$(free_port)

start_program_on_sim "$port" || exit 1
start_second_program vfo "$vfo_port" --rig-server-vfo-mode || exit 1

timeout 60 python3 "$here/split_through_hamlib.py" "$port" > "$work/calls" &
plain=$!
timeout 60 python3 "$here/split_through_hamlib.py" "$vfo_port" > "$work/vfo_calls"
vfo_result=$?
wait "$plain"
plain_result=$?

# The answer to one protocol line.
ask() { python3 "$here/guard_clients.py" ask "$@"; }

for mode in plain vfo; do
  if [[ $mode == plain ]]; then
    trace=$work/trace result=$plain_result calls=$work/calls p=$port
  else
    trace=$work/vfo.trace result=$vfo_result calls=$work/vfo_calls p=$vfo_port
  fi
  check "$mode: every call returned 0 and read VFO B's frequency" 0 "$result"
  [[ $result == 0 ]] || cat "$calls"
  sent=$(grep -ao 'pc -> radio  "[^"]*' "$trace" | sed 's/.*"//' | tr -d '\n')
  check "$mode: the transmit frequency went to VFO B" yes "$([[ $sent == *"FB00014075500;"* ]] && echo yes || echo no)"
  # The status reply while keyed: 14.0755 MHz, transmitting (position 29).
  check "$mode: the radio transmitted on 14.0755 MHz" yes \
    "$(grep -aqE 'radio -> pc  "IF00014075500.{15}1' "$trace" && echo yes || echo no)"
  check "$mode: the receiver never left VFO A" no "$([[ $sent == *"FR1"* ]] && echo yes || echo no)"
  check "$mode: gpredict's padded frequency" "RPRT 0" "$(ask "$p" "F   14889214")"
  check "$mode: CQRLOG's fmv" "14889210 USB 2700 VFOA" "$(ask "$p" fmv "M USB 2700" | head -4 | tr '\n' ' ' | sed 's/ $//')"
  check "$mode: the radio refused nothing" 0 "$(grep -ac 'radio -> pc  "?;"' "$trace")"
done

# rigctl's command line as the README shows it, with no VFO.
timeout 20 rigctl -m 2 -r "127.0.0.1:$port" F 14150000
check "rigctl F 14150000 as typed" 14150000 "$(timeout 20 rigctl -m 2 -r "127.0.0.1:$port" f)"
check "rigctl f m v" "14150000 USB 2700 VFOA" "$(timeout 20 rigctl -m 2 -r "127.0.0.1:$port" f m v | tr '\n' ' ' | sed 's/ $//')"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
