# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the rig scripts (sourced, not run): a scratch directory and
# every started process cleaned up at the end, free TCP ports, and the
# simulated radio started as all of them start it.
#
# Before sourcing, a script may set tmux_socket (its own tmux server, killed
# at the end, where the program runs in the session "radio").

work=$(mktemp -d)
# The program (in tmux, which hands on this environment) reads no settings
# file of the tester's.
export XDG_CONFIG_HOME=$work/config
pids=()
cleanup() {
  [[ -n ${tmux_socket:-} ]] && tmux -L "$tmux_socket" kill-server 2> /dev/null
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
  release_ports
  rm -rf "$work"
}
trap cleanup EXIT

# Skips the test (ctest's exit code 77) when a tool is missing.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" > /dev/null 2>&1; then
      echo "$tool is not installed; skipping"
      exit 77
    fi
  done
}

port_free() { ! (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null; }

# A port nothing listens on, kept for this script until it ends. Each port
# taken has a lock directory holding the script's process number, so scripts
# that run at once (ctest -j, other checkouts on the same machine) never pick
# the same port; a lock whose script is gone is taken over.
port_lock_dir=${TMPDIR:-/tmp}
free_port() {
  local p=$((20000 + (RANDOM * 7 + $$) % 30000)) lock owner
  for _ in $(seq 2000); do
    lock="$port_lock_dir/veltrano-port-$p"
    if [[ -d $lock ]]; then
      owner=$(cat "$lock/pid" 2> /dev/null)
      [[ -n $owner ]] && ! kill -0 "$owner" 2> /dev/null && rm -rf "$lock"
    fi
    if port_free "$p" && mkdir "$lock" 2> /dev/null; then
      echo $$ > "$lock/pid"
      echo "$p"
      return 0
    fi
    p=$((p >= 49999 ? 20000 : p + 1))
  done
  echo "no free port" >&2
  return 1
}
release_ports() {
  local lock
  for lock in "$port_lock_dir"/veltrano-port-*; do
    [[ $(cat "$lock/pid" 2> /dev/null) == "$$" ]] && rm -rf "$lock"
  done
  return 0
}

# Waits until something listens on the port.
wait_port() {
  for _ in $(seq 200); do
    port_free "$1" || return 0
    sleep 0.1
  done
  echo "nothing listens on port $1"
  return 1
}

# The simulated radio with its S-meter held still, linked at LINK, its
# traffic in TRACE; more options for the radio may follow. It answers at
# once, unless the script has set sim_paced=1: then at 4800 baud, as the
# radio does.
start_sim() {  # start_sim LINK TRACE [OPTION...]
  local link=$1 trace=$2 pacing=(--no-pacing)
  shift 2
  [[ ${sim_paced:-} == 1 ]] && pacing=()
  "$sim" "${pacing[@]}" --latency 2 --meter-ms 100000000 "$@" --link "$link" --trace > "$trace" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    [[ -e $link ]] && return 0
    sleep 0.1
  done
  echo "ts850sim did not come up"
  return 1
}

# Checks, counted in failures; a failed one shows what differs.
failures=0
check() {  # check LABEL EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok    $1"
  else
    echo "FAIL  $1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | head -20
    failures=$((failures + 1))
  fi
}

# One rigctl session against rigctld (on ref_port) and one against the rig
# server (on our_port); rigctld keeps what it read from the radio for a
# moment, so sessions are apart.
both() {  # both ARGS...: rigctl's output from both servers must agree
  local ref ours
  sleep 0.7
  ref=$(timeout 30 rigctl -m 2 -r "127.0.0.1:$ref_port" "$@" 2> /dev/null)
  ours=$(timeout 30 rigctl -m 2 -r "127.0.0.1:$our_port" "$@" 2> /dev/null)
  check "rigctl $*" "$ref" "$ours"
}

# The answer to a protocol line, up to a sentinel's answer; only the version
# line left out, and the VFOs the server can be told to target given as
# TARGETS (see rig_server_matches_recording.sh).
raw() {  # raw PORT LINE [TARGETS]
  local port=$1 line=$2 answer= reply
  exec 3<> "/dev/tcp/127.0.0.1/$port"
  printf '%s\n+\\get_powerstat\n' "$line" >&3
  while IFS= read -r -t 20 reply <&3; do
    [[ $reply == "get_powerstat:"* ]] && break
    answer+="$reply"$'\n'
  done
  exec 3>&-
  printf '%s' "$answer" | grep -v '^rigctld_version=' | sed "s/^targetable_vfo=0x1$/targetable_vfo=${3:-0x1}/"
}

# Each line of a protocol lines file sent to rigctld (on REF) and to the rig
# server (on OURS): the same answers. rigctld keeps what it read from the
# radio for a moment, so lines are a little apart.
compare_protocol_lines() {  # compare_protocol_lines FILE REF OURS TARGETS
  local line
  while IFS= read -r line <&7; do
    [[ -z $line || $line == "#"* ]] && continue
    sleep 0.3
    check "raw '$line'" "$(raw "$2" "$line" "$4")" "$(raw "$3" "$line")"
  done 7< "$1"
}

# The program's screen and keys in the script's tmux session.
# A script with a second program points target at its window.
screen() { tmux -L "$tmux_socket" capture-pane -p -t "${target:-radio}"; }
key() { tmux -L "$tmux_socket" send-keys -t "${target:-radio}" "$@"; }
wait_screen() {  # wait_screen TEXT [SECONDS]: the screen shows TEXT within SECONDS (5)
  for _ in $(seq $((${2:-5} * 10))); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Answers the title screen's port question with 1. The question throws away
# keys typed before it, so the key is sent again until the radio screen shows.
choose_port_1() {
  wait_screen "Which Comport" 20 || return 1
  for _ in $(seq 10); do
    key 1
    wait_screen "VFO A" 2 && return 0
  done
  return 1
}

# The program in the script's tmux session on a simulated radio of its own
# (its traffic in $work/trace), its rig server on the loopback port PORT,
# past the port question and listening; more options for the program may
# follow. Needs veltrano, sim and tmux_socket.
start_program_on_sim() {  # start_program_on_sim PORT [OPTION...]
  local port=$1
  shift
  start_sim "$work/radio" "$work/trace" || return 1
  tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s radio \
    "cd '$work' && '$veltrano' --com1 '$work/radio' --rig-server 127.0.0.1:$port $*; sleep 30"
  choose_port_1 || { echo "the radio screen did not come up"; screen; return 1; }
  wait_port "$port" || { screen; return 1; }
}

# A second program beside the first, in the session's window NAME, on a
# simulated radio of its own (its traffic in $work/NAME.trace), its rig
# server on the loopback port PORT; more options for it may follow.
start_second_program() {  # start_second_program NAME PORT [OPTION...]
  local name=$1 port=$2
  shift 2
  start_sim "$work/$name" "$work/$name.trace" || return 1
  tmux -L "$tmux_socket" new-window -d -t radio -n "$name" \
    "cd '$work' && '$veltrano' --com1 '$work/$name' --rig-server 127.0.0.1:$port $*; sleep 30"
  target="radio:$name" choose_port_1 || { echo "the second radio screen did not come up"; target="radio:$name" screen; return 1; }
  wait_port "$port" || return 1
}
