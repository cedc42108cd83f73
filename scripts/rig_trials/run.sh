# SPDX-License-Identifier: GPL-3.0-or-later
# One trial run (started by scripts/rig_trials.sh, which sets RUN, CLIENT,
# SERVER, VELTRANO, SIM, EXTRA, KEEP and HERE): the simulated radio, the
# server on it, the proxy, watchers of the screens, then the client's driver
# (HERE/CLIENT.sh, which defines client_config and client_drive). Everything
# started here is started in a process group of its own and ended at the end.
set -uo pipefail
cd "$RUN" || exit 1
groups=()   # process groups started here, each ended at the end
watchers=() # the watchers' subshells, ended by their number
tmux_socket=rigtrial$$
display=
cleanup() {
  trap - EXIT INT TERM HUP
  step "cleaning up"
  local g
  for g in "${watchers[@]}"; do kill "$g" 2> /dev/null; done
  for ((i = ${#groups[@]} - 1; i >= 0; i--)); do kill -TERM -- "-${groups[i]}" 2> /dev/null; done
  sleep 1
  for g in "${groups[@]}"; do kill -KILL -- "-$g" 2> /dev/null; done
  tmux -L "$tmux_socket" kill-server 2> /dev/null
  declare -F client_cleanup > /dev/null && client_cleanup
  [[ $KEEP == 1 ]] || rm -rf "$RUN/home/.cache" "$RUN/home/.local/share/WSJT-X"/*.wav 2> /dev/null
  step "done"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

step() { echo "$(date -u +%T.%3N) $*" >> "$RUN/steps.log"; }
# Starts a command in a process group of its own, remembered for the end.
spawn() {  # spawn LOGFILE COMMAND...
  local log=$1
  shift
  setsid "$@" >> "$log" 2>&1 < /dev/null &
  groups+=($!)
}
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_port() {  # wait_port PORT [SECONDS]
  for _ in $(seq $((${2:-20} * 10))); do
    (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null && return 0
    sleep 0.1
  done
  return 1
}

# ---- the simulated radio, paced like the real 4800-baud link
sim_trace() { "$SIM" --link "$RUN/radio" --trace | python3 "$HERE/stamp.py" "$RUN/radio.trace"; }
export -f sim_trace
export RUN SIM HERE
spawn "$RUN/sim.log" bash -c sim_trace
for _ in $(seq 50); do
  [[ -e $RUN/radio ]] && break
  sleep 0.1
done
[[ -e $RUN/radio ]] || { step "the simulated radio did not start"; exit 1; }

# ---- the server
server_port=$(free_port)
proxy_port=$(free_port)
while [[ $proxy_port == "$server_port" ]]; do proxy_port=$(free_port); done
step "server $SERVER on $server_port, proxy on $proxy_port"
screen() { tmux -L "$tmux_socket" capture-pane -p -t radio:program 2> /dev/null; }
radio_key() { tmux -L "$tmux_socket" send-keys -t radio:program "$@"; }
case $SERVER in
  veltrano)
    read -ra extra_args <<< "${EXTRA:-}"
    tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s radio -n program \
      "cd '$RUN' && '$VELTRANO' --no-config --com1 '$RUN/radio' --rig-server 127.0.0.1:$server_port ${extra_args[*]} 2> '$RUN/server.log'; echo exit \$? >> '$RUN/server.log'; sleep 600"
    # The title screen throws away keys typed before it asks for the port.
    for _ in $(seq 60); do
      screen | grep -q "VFO A" && break
      radio_key 1
      sleep 0.5
    done
    screen | grep -q "VFO A" || { step "the radio screen did not come up"; screen >> "$RUN/steps.log"; exit 1; }
    ;;
  rigctld | rigctld-o)
    options=()
    [[ $SERVER == rigctld-o ]] && options=(-o)
    spawn "$RUN/server.log" rigctld -m 2009 -r "$RUN/radio" -s 4800 -T 127.0.0.1 -t "$server_port" "${options[@]}"
    ;;
esac
wait_port "$server_port" || { step "the server does not listen"; exit 1; }
spawn "$RUN/proxy.log" python3 "$HERE/proxy.py" "$proxy_port" "$server_port" "$RUN/protocol.log"
wait_port "$proxy_port" 10 || { step "the proxy does not listen"; exit 1; }
# The program's screen each time it changes.
if [[ $SERVER == veltrano ]]; then
  watch_screen() {
    local last="" now
    # Ends with this run (should its clean-up not reach it).
    while kill -0 $$ 2> /dev/null && sleep 0.5; do
      now=$(tmux -L "$tmux_socket" capture-pane -p -t radio:program 2> /dev/null) || break
      [[ $now == "$last" ]] && continue
      printf '== %s\n%s\n' "$(date -u +%T.%3N)" "$now" >> "$RUN/screens.log"
      last=$now
    done
  }
  watch_screen &
  watchers+=($!)
fi

# ---- helpers for the drivers
# A private X display, with the client's windows' titles logged as they
# change. Xvfb picks a free display number itself (-displayfd), so that
# runs started at the same moment never share one: a driver's keys would
# land in another run's client.
start_x() {
  spawn "$RUN/xvfb.log" bash -c "exec Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3> '$RUN/display'"
  for _ in $(seq 100); do
    [[ -s $RUN/display ]] && break
    sleep 0.1
  done
  [[ -s $RUN/display ]] || { step "Xvfb did not start"; return 1; }
  display=:$(tr -d '\n' < "$RUN/display")
  export DISPLAY=$display
  xdpyinfo > /dev/null 2>&1 || { step "Xvfb on $display does not answer"; return 1; }
  step "Xvfb on $display"
  watch_windows() {
    local last="" now id
    while kill -0 $$ 2> /dev/null && xdpyinfo > /dev/null 2>&1 && sleep 0.5; do
      now=$(for id in $(xdotool search --onlyvisible --name . 2> /dev/null); do
        xdotool getwindowname "$id" 2> /dev/null
      done | sort | uniq -c)
      [[ $now == "$last" ]] && continue
      printf '== %s\n%s\n' "$(date -u +%T.%3N)" "$now" >> "$RUN/windows.log"
      last=$now
    done
  }
  watch_windows &
  watchers+=($!)
}
shots=0
shot() {  # shot NAME: a screenshot of the whole display, and of the program's screen
  shots=$((shots + 1))
  local name
  name=$(printf '%02d-%s' "$shots" "$1")
  [[ -n $display ]] && import -window root "$RUN/shots/$name.png" 2> /dev/null
  if [[ $SERVER == veltrano ]]; then
    { printf '== %s %s\n' "$(date -u +%T.%3N)" "$name"; screen; } >> "$RUN/shots/screens.txt"
  fi
  step "shot $name"
}
# No sound card: ALSA's null device stands in for one (in and out), in the
# client's home HOME.
null_sound() {  # null_sound HOME
  cat > "$1/.asoundrc" << EOF
pcm.!default { type null }
pcm.nullio { type null hint { show on description "Null" } }
ctl.!default { type hw card 0 }
EOF
}

launch() {  # launch COMMAND...: the client, in its own home
  step "launch $*"
  mkdir -p "$RUN/home/tmp" "$RUN/home/run"
  chmod 700 "$RUN/home/run"
  spawn "$RUN/client.log" env HOME="$RUN/home" TMPDIR="$RUN/home/tmp" XDG_CONFIG_HOME="$RUN/home/.config" \
    XDG_DATA_HOME="$RUN/home/.local/share" XDG_CACHE_HOME="$RUN/home/.cache" \
    XDG_RUNTIME_DIR="$RUN/home/run" NO_AT_BRIDGE=1 "$@"
}
wait_window() {  # wait_window NAME_REGEX [SECONDS]: prints the first visible window's id
  local id
  for _ in $(seq $((${2:-30} * 4))); do
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.25
  done
  step "no window '$1' within ${2:-30} s"
  return 1
}
click() {  # click WINDOW X Y [BUTTON]: a click at X,Y inside the window
  step "click $2,$3 in $(xdotool getwindowname "$1" 2> /dev/null)"
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click "${4:-1}"
}
click_root() {  # click_root X Y: a click at X,Y on the screen
  step "click $1,$2 on the screen"
  xdotool mousemove "$1" "$2" sleep 0.2 click 1
}
triple_click() {  # triple_click WINDOW X Y: selects a field's text
  step "triple click $2,$3"
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click --repeat 3 --delay 80 1
}
type_text() {  # type_text WINDOW TEXT
  step "type '$2'"
  xdotool windowfocus --sync "$1" 2> /dev/null
  xdotool type --delay 60 "$2"
}
keys() {  # keys WINDOW KEY...
  step "keys $*"
  xdotool windowfocus --sync "$1" 2> /dev/null
  shift
  xdotool key --delay 100 "$@"
}
# Waits until the protocol log has a line matching the pattern.
wait_log() {  # wait_log REGEX [SECONDS]
  for _ in $(seq $((${2:-20} * 10))); do
    grep -qE -- "$1" "$RUN/protocol.log" 2> /dev/null && return 0
    sleep 0.1
  done
  step "no line /$1/ in the protocol log within ${2:-20} s"
  return 1
}
# Lines of one's own to the server through the proxy (shown there as a
# connection of its own), for putting the radio in a state before a client.
setup_lines() {  # setup_lines LINE...
  step "setup lines: $*"
  printf '%s\n' "$@" | python3 "$HERE/lines.py" "$proxy_port" >> "$RUN/steps.log" 2>&1
}
# A named VFO where the server wants one (rigctld -o), none elsewhere.
vfo_word() { [[ $SERVER == rigctld-o ]] && echo "$1 "; }
pause() { step "wait $1 s"; sleep "$1"; }

# ---- the client
# shellcheck source=/dev/null
. "$HERE/$CLIENT_DRIVER"
step "configure $CLIENT"
client_config "$RUN/home" "$proxy_port"
step "drive $CLIENT"
client_drive
step "driver finished"
if [[ $SERVER == veltrano ]]; then
  { printf '== %s final\n' "$(date -u +%T.%3N)"; screen; } >> "$RUN/shots/screens.txt"
fi
