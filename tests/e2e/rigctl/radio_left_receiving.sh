#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No end leaves the radio transmitting, on a simulated radio: a client that
# keyed the radio and disconnects has it unkeyed (and the screen says so); a
# client's "T 1" and then SIGTERM ends the program (exit 143) with the radio
# receiving; F10 (XMIT on the screen) and then Q ends it (exit 0) with the
# radio receiving. The radio is asked itself once the program has gone.
#
# Usage: radio_left_receiving.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when tmux or python3 is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
tmux_socket="rigleft$$"
. "$here/rig_test_lib.sh"
require_tools tmux python3
port=$(free_port)

# What the radio itself says of its transmitter, asked on its own port: 1 or 0.
radio_transmits() {
  timeout 10 python3 - "$work/radio" <<'PY'
import os, sys, termios, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
os.write(fd, b"IF;")
reply, end = b"", time.monotonic() + 5
while not reply.endswith(b";") and time.monotonic() < end:
    try:
        reply += os.read(fd, 64)
    except BlockingIOError:
        time.sleep(0.01)
print(chr(reply[28]) if len(reply) == 38 else "no answer: %r" % reply)
PY
}
# The client's line, answered; with "close" the client goes without a word.
client() {
  timeout 10 python3 - "$port" "$@" <<'PY'
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
s.settimeout(5)
s.sendall(sys.argv[2].encode() + b"\n")
print(s.recv(100).decode().strip())
PY
}
# Waits for the program in the session to end; its exit status.
program_status() {
  for _ in $(seq 100); do
    [[ -s $work/status ]] && { cat "$work/status"; return 0; }
    sleep 0.1
  done
  echo "still running"
}
run_program() {
  rm -f "$work/status"
  # The last run's server is gone before a new one takes its socket: one
  # still exiting would take the new session down with it.
  local server
  server=$(tmux -L "$tmux_socket" display-message -p '#{pid}' 2> /dev/null)
  tmux -L "$tmux_socket" kill-server 2> /dev/null
  for _ in $(seq 50); do
    [[ -z $server ]] || ! kill -0 "$server" 2> /dev/null && break
    sleep 0.1
  done
  tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s radio \
    "cd '$work' && '$veltrano' --com1 '$work/radio' --rig-server 127.0.0.1:$port; echo \$? > '$work/status'; sleep 30"
  choose_port_1 || { echo "the radio screen did not come up"; screen; return 1; }
  wait_port "$port" || { screen; return 1; }
  program=$(pgrep -P "$(tmux -L "$tmux_socket" list-panes -t radio -F '#{pane_pid}')" -x veltrano)
}

start_sim "$work/radio" "$work/trace" || exit 1
run_program || exit 1

# A keying client goes without unkeying (as a crashed program would).
check "T 1 answered" "RPRT 0" "$(client "T 1")"
wait_screen "XMIT" 5 || echo "no XMIT on the screen"
wait_screen "WENT WHILE TRANSMITTING" 5
check "the screen says the radio was unkeyed" 1 "$(screen | grep -c 'WENT WHILE TRANSMITTING')"
for _ in $(seq 50); do
  screen | sed -n 8p | grep -q RCVE && break
  sleep 0.1
done
check "the radio screen shows receive" RCVE "$(screen | sed -n 8p | grep -o RCVE)"

# A client keys the radio, then the program is told to end.
check "T 1 again" "RPRT 0" "$(client "T 1" keep)"
wait_screen "XMIT" 5
kill -TERM "$program"
check "SIGTERM ends the program" 143 "$(program_status)"
check "the radio receives after SIGTERM" 0 "$(radio_transmits)"

# F10 keys the radio from the keyboard, then Q.
run_program || exit 1
key F10
wait_screen "XMIT" 5 || { screen; exit 1; }
# A key typed while the radio still answers F10's cycle is thrown away as
# typed ahead: Q is typed until the program has ended.
for _ in $(seq 10); do
  key q
  for _ in $(seq 10); do
    [[ -s $work/status ]] && break 2
    sleep 0.1
  done
done
check "Q ends the program" 0 "$(program_status)"
check "the radio receives after Q" 0 "$(radio_transmits)"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
