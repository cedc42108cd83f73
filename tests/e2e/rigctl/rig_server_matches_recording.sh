#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's rig server answers the protocol lines of protocol_lines.txt
# exactly as rigctld -m 2009 did in the recording (rigctld_answers.txt, made
# by record_rigctld.sh on a fresh simulated TS-850), and in VFO mode those of
# protocol_lines_vfo.txt as rigctld -m 2009 -o did (rigctld_vfo_answers.txt);
# only the version line of \dump_state names its own program, and its
# targetable_vfo line says what the server targets.
#
# Usage: rig_server_matches_recording.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when rigctld (whose answers were recorded), tmux or
# python3 is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
tmux_socket="rigrec$$"
. "$here/rig_test_lib.sh"
require_tools rigctld tmux python3
port=$(free_port)
vfo_port=$(free_port)

# The radios as the recordings', one program in rigctld's VFO mode.
start_program_on_sim "$port" || exit 1
start_second_program vfo "$vfo_port" --rig-server-vfo-mode || exit 1

timeout 120 python3 "$here/rig_client.py" "$port" < "$here/protocol_lines.txt" > "$work/answers" &
plain=$!
timeout 120 python3 "$here/rig_client.py" "$vfo_port" < "$here/protocol_lines_vfo.txt" > "$work/vfo_answers"
wait "$plain"
without_version() { grep -v '^rigctld_version=' "$1"; }
# rigctld says the frequency can be set and read on a VFO named in the
# command although its clients name none outside VFO mode; the rig server
# says what it does: nothing there (targetable_vfo=0x0), so that Hamlib's
# client chooses VFO B before reading it, and in VFO mode the frequency and
# the mode (0x3).
as_served() { without_version "$1" | sed "s/^targetable_vfo=0x1$/targetable_vfo=$2/"; }
if ! diff -u <(as_served "$here/rigctld_answers.txt" 0x0) <(without_version "$work/answers"); then
  echo "FAIL  the rig server's answers differ from rigctld's recording"
  exit 1
fi
if ! diff -u <(as_served "$here/rigctld_vfo_answers.txt" 0x3) <(without_version "$work/vfo_answers"); then
  echo "FAIL  in VFO mode the rig server's answers differ from rigctld -o's recording"
  exit 1
fi
if grep -aq 'radio -> pc  "?;"' "$work/trace" "$work/vfo.trace"; then
  echo "FAIL  the radio refused a command"
  exit 1
fi
echo "ok    the rig server answers every line as rigctld did, and in VFO mode as rigctld -o"
