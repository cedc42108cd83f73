# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# grig 0.9 (Hamlib's NET rigctl, with PTT control, as `grig -m 2 -r
# 127.0.0.1:PORT -p`): it starts and polls, its S-meter is looked at three
# times, then each control in turn: the mode box (CW, CW Rev, back to USB),
# the passband box (Wide, Narrow, Normal), the AGC box, the second meter
# (SWR, ALC), A/B twice, Split on and off, A=B, A<>B twice, PTT on for three
# seconds and off, Lock on and off, and its dial turned by the mouse wheel.
# The window sits at the screen's corner, so places are the screen's.
client_config() { :; }
combo_pick() {  # combo_pick LABEL X Y KEY...: opens a box, moves in its list, takes the entry
  local label=$1 x=$2 y=$3
  shift 3
  click_root "$x" "$y"
  sleep 0.8
  step "keys $* Return"
  xdotool key --delay 150 "$@" Return
  pause 3
  shot "$label"
}
press() {  # press LABEL X Y: a button
  click_root "$2" "$3"
  pause 2.5
  shot "$1"
}
client_drive() {
  start_x || return 1
  launch grig -m 2 -r "127.0.0.1:$proxy_port" -p
  w=$(wait_window "grig" 30) || { shot no-window; return 1; }
  xdotool getwindowgeometry "$w" >> "$RUN/steps.log"
  pause 4
  shot meter-1
  pause 1.5
  shot meter-2
  pause 1.5
  shot meter-3
  combo_pick mode-cw 797 46 Up
  combo_pick mode-cw-rev 797 46 Down Down Down Down Down
  combo_pick mode-usb 797 46 Up Up Up Up
  combo_pick filter-wide 797 75 Up
  combo_pick filter-narrow 797 75 Down Down
  combo_pick filter-normal 797 75 Up
  combo_pick agc-super-fast 797 104 Down
  combo_pick agc-off 797 104 Up
  combo_pick meter-swr 248 130 Down
  combo_pick meter-alc 248 130 Down
  combo_pick meter-none 248 130 Up Up
  press vfo-b 613 130
  press vfo-a 613 130
  press split-on 663 130
  press split-off 663 130
  press a-equals-b 613 157
  press a-swap-b 663 157
  press a-swap-b-again 663 157
  click_root 62 72
  pause 3
  shot ptt-on
  press ptt-off 62 72
  press lock-on 62 98
  press lock-off 62 98
  step "mouse wheel on the dial's kHz digit: up, up, down"
  xdotool mousemove 497 70 sleep 0.2 click 4 sleep 0.5 click 4 sleep 0.5 click 5
  pause 3
  shot dial-wheel
}
