#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A client works the radio behind every screen that takes keys, on a
# simulated radio at 4800 baud: it keys the radio and unkeys it ("T 0"
# answered 0 within a second, and the radio's own reports showing it
# receiving), and behind F4, Alt-E and the database menu it sets the
# frequency. GROUP is "dialogs" or "more-dialogs" (the radio screen and each
# dialog on the message row) or "screens" (the database menu and its
# questions, a memory load running, the session listing, the shell).
#
# Usage: rig_server_behind_screens.sh GROUP PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when tmux or python3 is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
group=${1:?dialogs, more-dialogs or screens}
veltrano=$(realpath "${2:?path to veltrano}")
sim=$(realpath "${3:?path to ts850sim}")
tmux_socket="rigscreens$$"
sim_paced=1
. "$here/rig_test_lib.sh"
require_tools tmux python3
port=$(free_port)

# Thirty channels for the load: some three seconds on the line.
for ch in $(seq 0 29); do
  printf '0, ,%02d,%011d,2,0,0,01, ,\r\n' "$ch" $((14000000 + 1000 * ch))
done > "$work/load.str"

start_program_on_sim "$port" || exit 1
timeout 120 python3 "$here/rig_screens.py" "$group" "$port" "$tmux_socket" "$work"
status=$?
((status == 0)) || screen
exit $status
