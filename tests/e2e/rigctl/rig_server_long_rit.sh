#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A large RIT offset through the program's rig server, on a simulated radio
# sending at 4800 baud: the radio takes it 20 Hz a step and reports every
# step, for seconds. Another client reading meanwhile is answered at once
# each time, with the offset reached so far, and the set is answered once the
# radio shows the whole offset.
#
# Usage: rig_server_long_rit.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when tmux or python3 is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
tmux_socket="riglongrit$$"
sim_paced=1
. "$here/rig_test_lib.sh"
require_tools tmux python3
port=$(free_port)

start_program_on_sim "$port" || exit 1

# The setter asks for 2 kHz (100 steps, some 9 s of reports); the reader
# reads the offset every 50 ms until the setter has its answer. Printed: the
# setter's answer, the reads during the set, the slowest read in
# milliseconds, the offset read after.
timeout 120 python3 - "$port" > "$work/runs" <<'PY'
import socket, sys, threading, time

port = int(sys.argv[1])

def connect():
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(60)
    return s

def ask(s, line):
    s.sendall((line + "\n").encode())
    answer = b""
    while not answer.endswith(b"\n"):
        answer += s.recv(100)
    return answer.decode().strip()

setter, reader = connect(), connect()
ask(setter, "J 0")
done = threading.Event()
result = {}

def set_offset():
    result["answer"] = ask(setter, "J 2000")
    done.set()

thread = threading.Thread(target=set_offset)
thread.start()
reads, slowest = [], 0.0
while not done.is_set():
    asked = time.monotonic()
    value = ask(reader, "j")
    slowest = max(slowest, time.monotonic() - asked)
    if not done.is_set():
        reads.append(int(value))
    time.sleep(0.05)
thread.join()
between = [r for r in reads if 0 < r < 2000]
print(result["answer"])
print("offsets on the way" if between else "no offset on the way: %s" % reads)
print("%d" % (slowest * 1000))
print(ask(reader, "j"))
PY
{
  read -r answer
  read -r onTheWay
  read -r slowest
  read -r after
} < "$work/runs"
check "the set is answered" "RPRT 0" "$answer"
check "reads during the set saw the offset on its way" "offsets on the way" "$onTheWay"
# A read waiting for the set's end, or for a status newer than the steps,
# would take seconds; at once is a few milliseconds, even on a busy machine.
check "every read during the set was answered within a second" yes "$([[ ${slowest:-99999} -lt 1000 ]] && echo yes || echo "no: ${slowest} ms")"
check "the offset read after the set" "2000" "$after"
check "the radio refused nothing" 0 "$(grep -ac 'radio -> pc  "?;"' "$work/trace")"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
