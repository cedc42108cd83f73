#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hamlib's rigctl (TS-850 model 2009) drives ts850sim as it drives the real
# radio. Every value set through rigctl is read back twice: through rigctl in
# a new session, and straight from the radio with its own read commands, the
# way any other program on the port would see it.
#
# Usage: rigctl_drives_ts850sim.sh PATH/TO/ts850sim
# Exit 77 (skipped) when rigctl is not installed.

set -u
here=$(cd "$(dirname "$0")" && pwd)
sim=${1:?path to ts850sim}
. "$here/rig_test_lib.sh"
require_tools rigctl
link="$work/ts850"
start_sim "$link" "$work/trace.log" || exit 1

# One rigctl session. Hamlib keeps what it read from the radio for a moment
# within a session, so each read-back runs in a session of its own.
rig() {
  timeout 20 rigctl -m 2009 -r "$link" -s 4800 "$@" 2> "$work/rigctl.err" | tr '\n' ' ' | sed 's/ $//'
}

# Sends one read command straight to the radio and prints its reply. Asks
# again if the radio has not answered within a second (the port may just have
# been closed by rigctl, which discards what was under way).
radio() {
  local reply= try
  for try in 1 2 3; do
    exec 3<> "$link"
    printf '%s' "$1" >&3
    IFS= read -r -t 1 -d ';' -u 3 reply
    exec 3>&-
    [[ -n $reply ]] && break
  done
  printf '%s;' "$reply"
}

# Positions 1-based within the IF reply.
if_field() {  # if_field FIRST LENGTH
  local reply
  reply=$(radio "IF;")
  printf '%s' "${reply:$(($1 - 1)):$2}"
}

check "identifies as a TS-850" "ID009;" "$(radio "ID;")"

rig F 14200000
check "frequency via rigctl" "14200000" "$(rig f)"
check "frequency at the radio" "FA00014200000;" "$(radio "FA;")"

rig M CW 500
check "mode and passband via rigctl" "CW 500" "$(rig m)"
check "mode at the radio" "MD3;" "$(radio "MD;")"
check "500 Hz filter at the radio" "009" "$(radio "FL;" | cut -c3-5)"
rig M USB 0
check "mode back to USB" "USB" "$(rig m | cut -d' ' -f1)"

check "VFO B and back via rigctl" "VFOB VFOA" "$(rig V VFOB v V VFOA v)"
check "receiving on VFO A at the radio" "FR0;" "$(radio "FR;")"
rig V VFOB
check "VFO B at the radio" "FR1;" "$(radio "FR;")"
check "IF function is VFO B" "1" "$(if_field 31 1)"
rig V VFOA

rig S 1 VFOB
check "split on at the radio" "1" "$(if_field 33 1)"
check "transmitting on VFO B at the radio" "FT1;" "$(radio "FT;")"
# Hamlib's TS-850 support cannot read split back, so a new session takes it
# as off and would not switch it off: set and clear it in one session.
rig S 1 VFOB S 0 VFOA
check "split off at the radio" "0" "$(if_field 33 1)"

rig J 500
check "RIT offset via rigctl" "500" "$(rig j)"
check "RIT on with +500 Hz at the radio" "+05001" "$(if_field 19 6)"
rig Z -300
check "XIT offset via rigctl" "-300" "$(rig z)"
check "XIT on at the radio" "1" "$(if_field 25 1)"
rig J 0
check "RIT offset cleared via rigctl" "0" "$(rig j)"

rig T 1
check "PTT on via rigctl" "1" "$(rig t)"
check "transmitting at the radio" "1" "$(if_field 29 1)"
rig T 0
check "PTT off via rigctl" "0" "$(rig t)"
check "receiving at the radio" "0" "$(if_field 29 1)"

rig C 1000
check "CTCSS tone via rigctl" "1000" "$(rig c)"
check "tone number 12 at the radio" "TN12;" "$(radio "TN;")"

# Memory last: once the radio is in memory mode Hamlib's session start
# switches VFOs back and forth, and it takes VFO A as already chosen.
rig E 12
check "memory channel via rigctl" "12" "$(rig e)"
check "memory channel at the radio" "12" "$(if_field 27 2)"
rig V MEM
check "memory mode at the radio" "2" "$(if_field 31 1)"
check "no command refused" "0" "$(grep -c 'radio -> pc  "?;"' "$work/trace.log")"

if ((failures > 0)); then
  echo "$failures check(s) failed; ts850sim traffic:"
  tail -n 60 "$work/trace.log"
  exit 1
fi
echo "all checks passed"
