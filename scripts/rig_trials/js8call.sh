# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# JS8Call 2.2 with Hamlib's NET rigctl, PTT by CAT, split "Rig", the radio
# put in split before it starts (VFO B transmitting, left on 7.050 LSB):
# it starts, Tune for three seconds, Tune off, then a few seconds of polling
# (where does its dial go after the transmission?), Tune once more.
client_config() {  # client_config HOME PORT
  mkdir -p "$1/.config"
  null_sound "$1"
  cat > "$1/.config/JS8Call - trial.ini" << EOF
[Configuration]
MyCall=N0CALL
MyGrid=JO62
Rig=Hamlib NET rigctl
CATNetworkPort=127.0.0.1:$2
PTTMethod=PTT_method_CAT
DataMode=data_mode_none
Mode=mode_USB
SplitMode=split_mode_rig
Polling=1
SoundInName=nullio
SoundOutName=nullio
TXAudioSource=source_rear
EOF
}
js8_close_dialogs() {
  local id name
  for id in $(xdotool search --onlyvisible --name . 2> /dev/null); do
    name=$(xdotool getwindowname "$id" 2> /dev/null)
    case $name in
      "JS8Call - trial - "* | *"JS8Call - trial"*"v2"* | "") ;;
      *)
        step "dialog '$name': a screenshot, then Return"
        shot dialog
        xdotool key --window "$id" Return 2> /dev/null
        ;;
    esac
  done
}
js8_tune() {  # js8_tune LABEL: TUNE for three seconds (the button's place on the screen)
  click_root 877 131
  pause 3
  shot "$1-tuning"
  click_root 877 131
  pause 1
  js8_close_dialogs
}
client_drive() {
  # The radio in split, VFO B transmitting, as the user left it.
  setup_lines "S $(vfo_word VFOA)1 VFOB"
  start_x || return 1
  launch js8call --rig-name=trial
  sleep 8
  shot started
  js8_close_dialogs
  pause 4
  shot main
  js8_tune first
  pause 6
  shot after-first
  js8_tune second
  pause 6
  shot after-second
}
