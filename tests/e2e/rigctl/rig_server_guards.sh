#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rig server's guards with the real program on a simulated radio: only
# the user running it gets in; a client flooding sets neither grows the
# program nor keeps another client from its answers; a client past the
# sixteen served is told why; while the shell runs the radio is still worked:
# a client's reading and its set are answered, and the set reaches the radio.
#
# Usage: rig_server_guards.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when tmux or python3 is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
tmux_socket="rigguard$$"
. "$here/rig_test_lib.sh"
require_tools tmux python3
port=$(free_port)
clients() { timeout 60 python3 "$here/guard_clients.py" "$@"; }

# The simulated radio behind the program.
start_program_on_sim "$port" || exit 1
program=$(pgrep -P "$(tmux -L "$tmux_socket" list-panes -t radio -F '#{pane_pid}')" -x veltrano)

check "the owner is answered" "14195000" "$(clients ask "$port" f "F 14195000" | head -1)"

if [[ $(id -u) == 0 ]]; then
  check "another user is closed out" "closed" "$(clients other-user "$port")"
else
  echo "skip  another user is closed out: not root, so no client can run as another user"
fi

if clients flood "$port" "$program" 8; then
  echo "ok    a flood of sets beside a reader"
else
  echo "FAIL  a flood of sets beside a reader"
  failures=$((failures + 1))
fi
check "the owner is answered after the flood" "RPRT 0" "$(clients ask "$port" "F 14195000")"
check "a seventeenth client is told why, answered busy and closed" \
  "# the rig server is full: 16 clients connected, none silent for 60 s|RPRT -14|closed" \
  "$(clients full "$port" 16 | tr '\n' '|' | sed 's/|$//')"

key M-s
wait_screen "Enter 'EXIT'" 10 || { screen; exit 1; }
check "the shell in front: a reading and a set answered" \
  "14195000 RPRT 0" "$(clients ask "$port" f "F 7000000" | tr '\n' ' ' | sed 's/ $//')"
check "the shell in front: the set reached the radio" 1 "$(grep -c 'pc -> radio  "FA00007000000;' "$work/trace")"
key "exit" Enter
wait_screen "VFO A" 10 || { screen; exit 1; }
check "the radio screen back: a set goes through" "RPRT 0" "$(clients ask "$port" "F 7050000")"

# The IPv6 loopback, as a Hamlib client is given it: "[::1]:PORT"; a second
# program on a second simulated radio.
if command -v rigctl > /dev/null 2>&1 && python3 -c 'import socket; socket.socket(socket.AF_INET6).bind(("::1", 0))' 2> /dev/null; then
  port6=$(free_port)
  start_sim "$work/radio6" "$work/trace6" || exit 1
  tmux -L "$tmux_socket" new-window -d -t radio -n six \
    "cd '$work' && '$veltrano' --com1 '$work/radio6' --rig-server '[::1]:$port6'; sleep 30"
  target=radio:six
  choose_port_1 || { echo "the second radio screen did not come up"; screen; exit 1; }
  answer=""
  for _ in $(seq 50); do
    answer=$(timeout 10 rigctl -m 2 -r "[::1]:$port6" f 2> /dev/null) && break
    sleep 0.2
  done
  check "a client on [::1] is answered" "14195000" "$answer"
  target=radio
else
  echo "skip  a client on [::1]: no rigctl or no IPv6 loopback"
fi

if ((failures > 0)); then
  echo "$failures check(s) failed"
  screen
  exit 1
fi
echo "all checks passed"
