#!/usr/bin/env bash
# The rig server's guards with the real program on a simulated radio: only
# the user running it gets in; a client flooding sets neither grows the
# program nor keeps another client from its answers; a client is answered
# while the shell runs, readings from what is kept and sets busy.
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
start_sim "$work/radio" "$work/trace" || exit 1
tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s radio \
  "cd '$work' && '$veltrano' --com1 '$work/radio' --rig-server 127.0.0.1:$port; sleep 30"
choose_port_1 || { echo "the radio screen did not come up"; screen; exit 1; }
wait_port "$port" || { screen; exit 1; }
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

key M-s
wait_screen "Enter 'EXIT'" 10 || { screen; exit 1; }
check "the shell in front: a reading from what is kept, a set busy" \
  "14195000 RPRT -14" "$(clients ask "$port" f "F 7000000" | tr '\n' ' ' | sed 's/ $//')"
key "exit" Enter
wait_screen "VFO A" 10 || { screen; exit 1; }
check "the radio screen back: a set goes through" "RPRT 0" "$(clients ask "$port" "F 7000000")"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  screen
  exit 1
fi
echo "all checks passed"
