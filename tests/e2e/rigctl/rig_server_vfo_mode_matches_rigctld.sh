#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In VFO mode (--rig-server-vfo-mode) the program's rig server beside Hamlib's
# rigctld -o, each on a simulated TS-850 of its own: Hamlib's client (rigctl
# -m 2, which names the VFO in every command once the server says it is in
# VFO mode) gets the same from both. The protocol lines of VFO mode are held
# against rigctld -o's recording in rig_server_matches_recording.sh.
#
# Usage: rig_server_vfo_mode_matches_rigctld.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when rigctl, rigctld or tmux is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
tmux_socket="rigvfo$$"
. "$here/rig_test_lib.sh"
require_tools rigctl rigctld tmux

start_sim "$work/ref" "$work/ref.trace" || exit 1
ref_port=$(free_port)
rigctld -m 2009 -o -r "$work/ref" -s 4800 -t "$ref_port" > "$work/rigctld.log" 2>&1 &
pids+=($!)
our_port=$(free_port)
start_program_on_sim "$our_port" --rig-server-vfo-mode || exit 1
wait_port "$ref_port" || { cat "$work/rigctld.log"; exit 1; }

both f VFOA m VFOA v t VFOA s VFOA
both F VFOB 7040000 f VFOB
both S VFOA 1 VFOB s VFOA i VFOA
both I VFOA 7041000 i VFOA
both X VFOA LSB 2700 x VFOA
both S VFOA 0 VFOA s VFOA
check "no command refused by the radio" 0 "$(grep -ac 'radio -> pc  "?;"' "$work/trace")"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
