# Shared by the rig-server scripts (sourced, not run): a scratch directory and
# every started process cleaned up at the end, free TCP ports, and the
# simulated radio started as all of them start it.
#
# Before sourcing, a script may set tmux_socket (its own tmux server, killed
# at the end).

work=$(mktemp -d)
pids=()
cleanup() {
  [[ -n ${tmux_socket:-} ]] && tmux -L "$tmux_socket" kill-server 2> /dev/null
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2> /dev/null || true; done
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

# A port nothing listens on; N tells apart the ports of one script.
free_port() {  # free_port N
  local p=$((20000 + ($$ * 7 + $1) % 30000))
  while ! port_free "$p"; do p=$((p + 1)); done
  echo "$p"
}

# Waits until something listens on the port.
wait_port() {
  for _ in $(seq 100); do
    port_free "$1" || return 0
    sleep 0.1
  done
  echo "nothing listens on port $1"
  return 1
}

# The simulated radio with its S-meter held still, linked at LINK, its traffic in TRACE.
start_sim() {  # start_sim LINK TRACE
  "$sim" --no-pacing --latency 2 --meter-ms 100000000 --link "$1" --trace > "$2" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    [[ -e $1 ]] && return 0
    sleep 0.1
  done
  echo "ts850sim did not come up"
  return 1
}
