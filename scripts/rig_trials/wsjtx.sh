# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# WSJT-X 2.6 with Hamlib's NET rigctl, PTT by CAT, mode USB, split "Rig"
# (client wsjtx-rig) or "Fake It" (wsjtx-fake), Tx offset 2500 Hz (outside
# 1500-1999, so that split is used): it starts on 20 m FT8, Tune for three
# seconds, then the band 40 m, Tune, back to 20 m, Tune. No sound device is
# needed; WSJT-X's complaint about it is closed.
client_config() {  # client_config HOME PORT
  local split=split_mode_rig
  [[ $CLIENT == wsjtx-fake ]] && split=split_mode_emulate
  mkdir -p "$1/.config"
  null_sound "$1"
  # A rig name of its own keeps it apart from any other WSJT-X on the
  # machine (its lock file and shared memory are named after it).
  cat > "$1/.config/WSJT-X - trial.ini" << EOF
[Configuration]
MyCall=N0CALL
MyGrid=JO62
Rig=Hamlib NET rigctl
CATNetworkPort=127.0.0.1:$2
PTTMethod=PTT_method_CAT
DataMode=data_mode_none
Mode=mode_USB
SplitMode=$split
Polling=1
TXAudioSource=source_rear
SoundInName=nullio
SoundOutName=nullio
PromptToLog=false
DisableButtonColoring=false

[Common]
Mode=FT8
TxFreq=2500
RxFreq=1500
EOF
}
wsjtx_close_dialogs() {  # closes message boxes other than the main window
  local id name
  for id in $(xdotool search --onlyvisible --name . 2> /dev/null); do
    name=$(xdotool getwindowname "$id" 2> /dev/null)
    case $name in
      *"WSJT-X - trial   v"* | *"Wide Graph"* | "") ;;
      *)
        step "dialog '$name': a screenshot, then Return"
        shot "dialog"
        xdotool windowfocus "$id" 2> /dev/null
        xdotool key --window "$id" Return 2> /dev/null
        ;;
    esac
  done
}
wsjtx_tune() {  # wsjtx_tune LABEL: Tune for three seconds
  click "$w" 753 395
  pause 3
  shot "$1-tuning"
  click "$w" 753 395
  pause 3
  wsjtx_close_dialogs
  shot "$1-after"
}
wsjtx_band() {  # wsjtx_band BAND: typed into the band box
  triple_click "$w" 40 433
  type_text "$w" "$1"
  keys "$w" Return
  pause 4
  wsjtx_close_dialogs
  shot "band-$1"
}
client_drive() {
  start_x || return 1
  launch wsjtx --rig-name=trial
  w=$(wait_window "WSJT-X - trial   v" 40) || { shot no-window; return 1; }
  xdotool getwindowgeometry "$w" >> "$RUN/steps.log"
  pause 6
  wsjtx_close_dialogs
  shot main
  wsjtx_band 20m
  wsjtx_tune 20m
  wsjtx_band 40m
  wsjtx_tune 40m
  wsjtx_band 20m
  wsjtx_tune 20m-again
  # Tx offset 2500 Hz: outside 1500-1999, so WSJT-X moves the transmit
  # frequency 1 kHz up (split "Rig": VFO B; "Fake It": VFO A while keyed).
  triple_click "$w" 335 455
  type_text "$w" 2500
  keys "$w" Return
  pause 2
  wsjtx_tune tx2500
  # The end: File > Exit (Ctrl-Q), as a user closes it.
  keys "$w" ctrl+q
  pause 4
  shot closed
}
