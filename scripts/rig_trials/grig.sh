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
combo_scroll() {  # combo_scroll LABEL X Y up|down N: the mouse wheel over a box, N notches
  local label=$1 x=$2 y=$3 button=5
  [[ $4 == up ]] && button=4
  step "mouse wheel $4 $5 over the box at $x,$y"
  # The wheel changes a box's entry without opening its list, so no key
  # can land on another control (Return on the focused PTT button keys
  # the radio).
  xdotool mousemove "$x" "$y"
  for _ in $(seq "$5"); do
    xdotool click "$button"
    sleep 0.8
  done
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
  # The mode box's list: CW, USB, LSB, RTTY, FM Narrow, CW Rev, ...
  combo_scroll mode-cw 797 46 up 1
  combo_scroll mode-cw-rev 797 46 down 5
  combo_scroll mode-usb 797 46 up 4
  # Passband: Wide, Normal, Narrow; AGC: off, super fast, ...
  combo_scroll filter-wide 797 75 up 1
  combo_scroll filter-narrow 797 75 down 2
  combo_scroll filter-normal 797 75 up 1
  combo_scroll agc-super-fast 797 104 down 1
  combo_scroll agc-off 797 104 up 1
  # The second meter: none, SWR, ALC.
  combo_scroll meter-swr 248 130 down 1
  combo_scroll meter-alc 248 130 down 1
  combo_scroll meter-none 248 130 up 2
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
