#!/usr/bin/env bash
# The program's rig server answers the protocol lines of protocol_lines.txt
# exactly as rigctld -m 2009 did in the recording (rigctld_answers.txt, made
# by record_rigctld.sh on a fresh simulated TS-850); only the version line of
# \dump_state names its own program.
#
# Usage: rig_server_matches_recording.sh PATH/TO/veltrano PATH/TO/ts850sim
# Exit 77 (skipped) when rigctld (whose answers were recorded), tmux or
# python3 is missing.

set -u
here=$(cd "$(dirname "$0")" && pwd)
veltrano=$(realpath "${1:?path to veltrano}")
sim=$(realpath "${2:?path to ts850sim}")
for tool in rigctld tmux python3; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "$tool is not installed; skipping"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
tmux_socket="rigrec$$"
cleanup() {
  tmux -L "$tmux_socket" kill-server 2> /dev/null
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

port_free() { ! (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null; }
port=$((20000 + ($$ * 11) % 30000))
while ! port_free "$port"; do port=$((port + 1)); done

# The radio as the recording's: the S-meter holds still.
"$sim" --no-pacing --latency 2 --meter-ms 100000000 --link "$work/radio" --trace > "$work/trace" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e $work/radio ]] && break; sleep 0.1; done
tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s radio \
  "cd '$work' && '$veltrano' --com1 '$work/radio' --rig-server 127.0.0.1:$port; sleep 30"
screen() { tmux -L "$tmux_socket" capture-pane -p -t radio; }
for _ in $(seq 50); do screen | grep -qF "Which Comport" && break; sleep 0.1; done
tmux -L "$tmux_socket" send-keys -t radio 1
for _ in $(seq 50); do screen | grep -qF "VFO A" && break; sleep 0.1; done
for _ in $(seq 100); do port_free "$port" || break; sleep 0.1; done
if port_free "$port"; then
  echo "nothing listens on port $port"
  screen
  exit 1
fi

timeout 120 python3 "$here/rig_client.py" "$port" < "$here/protocol_lines.txt" > "$work/answers"
without_version() { grep -v '^rigctld_version=' "$1"; }
if ! diff -u <(without_version "$here/rigctld_answers.txt") <(without_version "$work/answers"); then
  echo "FAIL  the rig server's answers differ from rigctld's recording"
  exit 1
fi
if grep -aq 'radio -> pc  "?;"' "$work/trace"; then
  echo "FAIL  the radio refused a command"
  exit 1
fi
echo "ok    the rig server answers every line as rigctld did"
