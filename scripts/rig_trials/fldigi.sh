# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# fldigi 4.1 with Hamlib's NET rigctl at its default timeout (200 ms, 2
# retries): it starts and polls; clicks on its dial's digits (10 kHz up,
# 1 kHz up twice in 0.4 s, 1 kHz down), the mode box set to LSB, the QSY
# button, the mouse wheel on the 100 Hz digit twice, and TUNE for two
# seconds. (Digits typed over the dial go to the transmit text under Xvfb:
# fldigi keeps the keyboard focus there, so a typed QSY is not driven.)
client_config() {  # client_config HOME PORT
  mkdir -p "$1/.fldigi"
  cat > "$1/.fldigi/fldigi_def.xml" << EOF
<?xml version="1.0" encoding="UTF-8"?>
<FLDIGI_DEFS>
<FLDIGI_VERSION>4.1.23</FLDIGI_VERSION>
<MYCALL>N0CALL</MYCALL>
<MYNAME>Test</MYNAME>
<MYQTH>Here</MYQTH>
<MYLOC>JO62</MYLOC>
<CHKUSEHAMLIBIS>1</CHKUSEHAMLIBIS>
<CHKUSERIGCATIS>0</CHKUSERIGCATIS>
<CHKUSEXMLRPCIS>0</CHKUSEXMLRPCIS>
<HAMRIGNAME>Hamlib NET rigctl</HAMRIGNAME>
<HAMRIGMODEL>2</HAMRIGMODEL>
<HAMRIGDEVICE>127.0.0.1:$2</HAMRIGDEVICE>
<HAMLIBCMDPTT>1</HAMLIBCMDPTT>
<HAMLIBTIMEOUT>200</HAMLIBTIMEOUT>
<HAMLIBRETRIES>2</HAMLIBRETRIES>
<AUDIOIO>3</AUDIOIO>
<SHOWTOOLTIPS>0</SHOWTOOLTIPS>
<WFAUDIO>0</WFAUDIO>
</FLDIGI_DEFS>
EOF
}
client_drive() {
  start_x || return 1
  launch fldigi --xmlrpc-server-port 0 --arq-server-port 0
  local w
  w=$(wait_window "^fldigi" 40) || { shot no-window; return 1; }
  pause 8
  shot started
  xdotool getwindowgeometry "$w" >> "$RUN/steps.log"
  # Its dial: a click on the upper half of a digit turns it up, on the
  # lower half down.
  click "$w" 150 40
  pause 3
  shot click-10k-up
  click "$w" 173 40
  sleep 0.4
  click "$w" 173 40
  pause 3
  shot click-1k-up-twice
  click "$w" 173 62
  pause 3
  shot click-1k-down
  click "$w" 112 82
  pause 1
  shot mode-list
  click "$w" 18 134
  pause 3
  shot lsb
  # The QSY button (bottom) moves the dial so that the signal sits at the
  # sweet spot (here it is there already: a set to the current value).
  click "$w" 518 428
  pause 3
  shot qsy-button
  # The mouse wheel on the 100 Hz digit, two notches up.
  click "$w" 228 50 4
  sleep 0.3
  click "$w" 228 50 4
  pause 3
  shot wheel-up-twice
  click "$w" 727 10
  pause 2
  shot tune-on
  click "$w" 727 10
  pause 3
  shot tune-off
}
