# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# tlf 1.4 in a tmux window of its own (80x25): it starts, a frequency typed
# in the call field (14025 Enter), band up (Alt-B) twice and down (Alt-V),
# the modes :SSB and :CW, and another frequency, 7012.5.
client_config() {  # client_config HOME PORT
  mkdir -p "$1/tlf"
  cat > "$1/tlf/logcfg.dat" << EOF
CALL=N0CALL
CONTEST=qso
LOGFILE=test.log
RADIO_CONTROL
RIGMODEL=2
RIGPORT=127.0.0.1:$2
EOF
}
tlf_screen() { tmux -L "$tmux_socket" capture-pane -p -t client 2> /dev/null; }
tlf_keys() {
  step "tlf keys $*"
  tmux -L "$tmux_socket" send-keys -t client "$@"
}
tlf_shot() {
  shot "$1"
  { printf '== %s %s\n' "$(date -u +%T.%3N)" "$1"; tlf_screen; } >> "$RUN/shots/tlf.txt"
}
client_drive() {
  step "tlf in tmux"
  tmux -L "$tmux_socket" -f /dev/null new-session -d -x 80 -y 25 -s client \
    "cd '$RUN/home/tlf' && HOME='$RUN/home' TERM=xterm tlf 2> '$RUN/client.log'; sleep 600"
  for _ in $(seq 40); do
    tlf_screen | grep -q "Press any key" && break
    sleep 0.5
  done
  tlf_shot started
  tlf_keys Space
  for _ in $(seq 20); do
    tlf_screen | grep -q "TRX" && break
    sleep 0.5
  done
  pause 2
  tlf_shot log-screen
  tlf_keys 1 4 0 2 5 Enter
  pause 3
  tlf_shot typed-14025
  tlf_keys M-b
  pause 3
  tlf_shot band-up
  tlf_keys M-b
  pause 3
  tlf_shot band-up-again
  tlf_keys M-v
  pause 3
  tlf_shot band-down
  tlf_keys : S S B Enter
  pause 3
  tlf_shot ssb
  tlf_keys : C W Enter
  pause 3
  tlf_shot cw
  tlf_keys 7 0 1 2 . 5 Enter
  pause 3
  tlf_shot typed-7012.5
  # The end: tlf's exit (:EXIT, then y for the question).
  tlf_keys : E X I T Enter
  sleep 1
  tlf_keys y
  pause 2
  tlf_shot closed
}
