# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# gpredict 2.3 tuning the radio for Doppler: a receive-only radio "TS850"
# on the proxy (its .rig file), with a downconverter LO of 131 MHz, so that
# the satellite's 145.890 MHz downlink lands on 14.890 MHz; the Amateur
# module's Radio Control window, the radio engaged, tracking on for some 20
# seconds (gpredict sends `F` each second while the Doppler shift moves,
# whether or not the satellite is above the horizon), then off.
client_config() {  # client_config HOME PORT
  mkdir -p "$1/.config/Gpredict/hwconf"
  cat > "$1/.config/Gpredict/hwconf/TS850.rig" << EOF
[Radio]
VERSION=1.3
Host=127.0.0.1
Port=$2
Cycle=1000
LO=131000000
LOUP=0
Type=0
PTT=0
VFOUp=0
VFODown=0
SigAOS=false
SigLOS=false
EOF
}
client_drive() {
  start_x || return 1
  launch gpredict
  w=$(wait_window "Gpredict" 30) || { shot no-window; return 1; }
  xdotool getwindowgeometry "$w" >> "$RUN/steps.log"
  pause 6
  shot started
  click_root 680 44
  pause 1
  shot module-menu
  click_root 753 214
  rc=$(wait_window "Radio Control" 15) || { shot no-radio-control; return 1; }
  xdotool getwindowgeometry "$rc" >> "$RUN/steps.log"
  pause 2
  shot radio-control
  # The Radio Control window opens at the screen's corner.
  click_root 696 254
  pause 3
  shot engaged
  click_root 207 254
  pause 10
  shot tracking-10s
  pause 10
  shot tracking-20s
  click_root 207 254
  pause 3
  shot tracking-off
  click_root 696 254
  pause 2
  shot disengaged
}
