#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Debian packages a step needs are installed. As root it
# installs what is missing (waiting for another apt or dpkg to finish first);
# otherwise it prints the one apt-get line to run.
#
#   deps.sh build   what building the two programs needs (make, make run)
#   deps.sh test    what the tests add: GoogleTest, tmux, Hamlib's rigctl,
#                   the style tools, bash-completion's helpers for the
#                   completion's test, and CHIRP and TQSL, whose readers the
#                   interchange tests run on the program's output (make test)
#   deps.sh bench   what the benchmarks add (make bench)
#   deps.sh fuzz    clang++ and its libFuzzer and sanitizer runtimes (make fuzz)
#   deps.sh deb     what making and checking the Debian package adds:
#                   dpkg-shlibdeps (dpkg-dev) and file for CPack, lintian
#   deps.sh trials  the client programs scripts/rig_trials.sh drives (WSJT-X,
#                   JS8Call, fldigi, tlf, grig, gpredict, CQRLOG with the
#                   MySQL server it keeps its log in, python3-hamlib), rigctld
#                   beside them, and Xvfb, xdotool and ImageMagick's import
#                   to run and watch them; needed by no build and no test
set -euo pipefail
build=(g++ cmake make pkg-config libncurses-dev)
case "${1:-build}" in
  build) packages=("${build[@]}") ;;
  test)
    packages=("${build[@]}" libgtest-dev libgmock-dev tmux libhamlib-utils man-db clang-tidy clang-format
      bash-completion chirp trustedqsl)
    ;;
  bench) packages=("${build[@]}" libbenchmark-dev libhamlib-utils) ;;
  fuzz) packages=("${build[@]}" clang libclang-rt-14-dev) ;;
  deb) packages=("${build[@]}" dpkg-dev file lintian) ;;
  trials)
    packages=("${build[@]}" tmux libhamlib-utils python3 python3-hamlib xvfb xdotool imagemagick
      wsjtx js8call fldigi tlf grig gpredict cqrlog default-mysql-server)
    ;;
  *)
    echo "usage: deps.sh [build|test|bench|fuzz|deb|trials]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another apt (an unattended upgrade, a second make) may hold the package
  # manager's lock: wait for it rather than fail.
  lock=(-o DPkg::Lock::Timeout=600)
  apt-get "${lock[@]}" update -qq || true
  apt-get "${lock[@]}" install -y -qq "${missing[@]}"
else
  echo "Missing Debian packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
