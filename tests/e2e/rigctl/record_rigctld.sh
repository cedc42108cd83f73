#!/usr/bin/env bash
# Records Hamlib's rigctld -m 2009 answering the protocol lines of
# protocol_lines.txt on a fresh simulated TS-850, into rigctld_answers.txt:
# the reference the program's rig server is held against.
#
# Usage: record_rigctld.sh [PATH/TO/ts850sim]   (default build/ts850sim)

set -eu
here=$(cd "$(dirname "$0")" && pwd)
sim=${1:-build/ts850sim}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

port_free() { ! (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null; }
port=$((20000 + ($$ * 7) % 30000))
while ! port_free "$port"; do port=$((port + 1)); done

# The radio as the side-by-side test starts it: the S-meter holds still.
"$sim" --no-pacing --latency 2 --meter-ms 100000000 --link "$work/radio" > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e $work/radio ]] && break; sleep 0.1; done
rigctld -m 2009 -r "$work/radio" -s 4800 -T 127.0.0.1 -t "$port" > "$work/rigctld.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do port_free "$port" || break; sleep 0.1; done
if port_free "$port"; then
  cat "$work/rigctld.log"
  exit 1
fi

python3 "$here/rig_client.py" "$port" < "$here/protocol_lines.txt" > "$work/answers"
mv "$work/answers" "$here/rigctld_answers.txt"
echo "recorded $(rigctld --version | head -1) into $here/rigctld_answers.txt"
