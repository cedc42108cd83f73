#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion, sourced into bash with bash-completion's own helpers:
# the words it offers for a few command lines, in a directory of files of
# every kind. Skipped (77) where bash-completion is not installed.
# Usage: completion_test.sh COMPLETION_FILE VELTRANO
set -uo pipefail
completion=$(realpath "${1:?the completion file}")
program=$(realpath "${2:?path to veltrano}")
helpers=/usr/share/bash-completion/bash_completion
if [[ ! -r $helpers ]]; then
  echo "bash-completion is not installed; skipping"
  exit 77
fi
# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=/dev/null
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch evening.str OLD.STR logbook.lgb channels.csv notes.txt
mkdir backups
# A program in the place of veltrano that lists a stable name and two ports.
cat > lister << 'END'
#!/bin/sh
[ "$*" = "--no-config --list-ports=names" ] || exit 2
printf '%s\n' /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0 /dev/ttyS0 /dev/ttyUSB0
END
chmod +x lister

# What completing the last word of the command line offers, one a line.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _veltrano "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2> /dev/null
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
}
sorted() { offered "$@" | LC_ALL=C sort; }

failures=0
check() {  # check LABEL EXPECTED ACTUAL
  if [[ $2 == "$3" ]]; then
    echo "ok    $1"
  else
    echo "FAIL  $1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3")
    failures=$((failures + 1))
  fi
}

# Every long option the program's help names, and no other.
check "the long options" "$("$program" --help | grep -oE -- '--[a-z0-9]+(-[a-z0-9]+)*' | LC_ALL=C sort -u)" \
  "$(sorted "$program" --)"
check "an option's start" "--show-config
--simulator" "$(sorted "$program" --s)"
# The ports in the program's order, the stable name first; a start narrows them.
check "--com1" "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0
/dev/ttyS0
/dev/ttyUSB0" "$(offered ./lister --com1 "")"
check "--com3 /dev/tty" "/dev/ttyS0
/dev/ttyUSB0" "$(offered ./lister --rig-server --com3 /dev/tty)"
check "--read-memories" "OLD.STR
backups
evening.str" "$(sorted "$program" --read-memories "")"
check "--export-adif" "backups
logbook.lgb" "$(sorted "$program" --export-adif "")"
check "--import-csv" "backups
channels.csv" "$(sorted "$program" --import-csv "")"
check "--import-csv FILE.csv" "OLD.STR
backups
evening.str" "$(sorted "$program" --import-csv channels.csv "")"
exit $((failures > 0))
