# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154  # run.sh defines proxy_port, tmux_socket, RUN and the helpers
# rigctl -m 2 command lines as a user types them (the README's), one rigctl
# session with several commands, lines piped into `rigctl -`, then Hamlib's
# own client through python3-hamlib in split with VFO B on another band: the
# reads WSJT-X makes (get_freq of VFO B, get_split_freq), a split frequency
# set, a transmission and its end.
client_config() { :; }
hamlib_split() {
  /usr/bin/python3 - "$proxy_port" << 'EOF'
import sys
import time
import Hamlib

Hamlib.rig_set_debug(Hamlib.RIG_DEBUG_NONE)
rig = Hamlib.Rig(Hamlib.RIG_MODEL_NETRIGCTL)
rig.set_conf("rig_pathname", f"127.0.0.1:{sys.argv[1]}")
rig.open()
def show(label, value):
    print(f"  hamlib {label}: {value} (error {rig.error_status})", flush=True)
show("get_vfo", rig.get_vfo())
show("get_freq(VFO_A)", rig.get_freq(Hamlib.RIG_VFO_A))
show("get_freq(VFO_B)", rig.get_freq(Hamlib.RIG_VFO_B))
show("get_split_freq", rig.get_split_freq(Hamlib.RIG_VFO_CURR))
show("set_freq(VFO_CURR, 14074000)", rig.set_freq(Hamlib.RIG_VFO_CURR, 14074000))
show("set_split_freq(14075000)", rig.set_split_freq(Hamlib.RIG_VFO_CURR, 14075000))
show("get_freq(VFO_B)", rig.get_freq(Hamlib.RIG_VFO_B))
show("get_split_freq", rig.get_split_freq(Hamlib.RIG_VFO_CURR))
show("set_ptt(1)", rig.set_ptt(Hamlib.RIG_VFO_CURR, 1))
time.sleep(1)
show("get_ptt", rig.get_ptt(Hamlib.RIG_VFO_CURR))
show("set_ptt(0)", rig.set_ptt(Hamlib.RIG_VFO_CURR, 0))
show("get_ptt", rig.get_ptt(Hamlib.RIG_VFO_CURR))
rig.close()
EOF
}
typed() {  # typed ARGS...: one rigctl command line, its output in the steps
  step "rigctl -m 2 -r 127.0.0.1:PORT $*"
  # (rigctl 4.5 prints bytes of its memory behind some answers: left out)
  timeout 20 rigctl -m 2 -r "127.0.0.1:$proxy_port" "$@" 2>&1 | tr -cd '\11\12\40-\176' >> "$RUN/steps.log"
  step "  exit ${PIPESTATUS[0]}"
}
client_drive() {
  # The README's lines, as typed: no --vfo.
  typed f
  typed F 21250000
  typed f m v
  typed F 14150000 f
  typed M CW 500 m
  typed M USB 2400 m
  typed V VFOB v f
  typed V VFOA v f
  typed T 1 t
  typed T 0 t
  # Hand-typed lines at rigctl's prompt (the reads alone, no argument
  # waiting on the next line).
  step "rigctl - < lines"
  printf 'f\nm\nv\nF 14160000\nf\n' | timeout 20 rigctl -m 2 -r "127.0.0.1:$proxy_port" - 2>&1 |
    tr -cd '\11\12\40-\176' >> "$RUN/steps.log"
  step "  exit ${PIPESTATUS[1]}"
  # Split with VFO B left on another band (the radio starts with it on
  # 7.050 LSB), through Hamlib's own client.
  typed S 1 VFOB
  step "python3-hamlib in split, VFO B on 7.050"
  hamlib_split >> "$RUN/steps.log" 2>&1
  typed S 0 VFOA
}
