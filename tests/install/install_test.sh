#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR with prefix /usr/local, stripped
# as make install does, and checks what arrives: the two programs, which run
# and carry no debugging information, the two manual pages, which man
# renders at 80 columns without a warning (that check is left out where man
# is not installed), and the bash completion.
# Usage: install_test.sh CMAKE BUILD_DIRECTORY
set -euo pipefail
cmake=$1
build=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

DESTDIR="$dest/root" "$cmake" --install "$build" --prefix /usr/local --strip > "$dest/install.log" ||
  { cat "$dest/install.log" >&2; exit 1; }
prefix="$dest/root/usr/local"

for program in veltrano ts850sim; do
  if [ ! -x "$prefix/bin/$program" ]; then
    fail "bin/$program is not installed"
    continue
  fi
  version=$("$prefix/bin/$program" --version)
  first=$(head -n 1 <<< "$version")
  [[ "$first" =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version says \"$first\""
  grep -q '^Copyright (C) [0-9]\{4\} ' <<< "$version" || fail "$program --version has no copyright line"
  grep -q '^License ' <<< "$version" || fail "$program --version has no licence line"
  if command -v readelf > /dev/null; then
    sections=$(readelf -S --wide "$prefix/bin/$program")
    ! grep -qE '\.(debug_info|symtab) ' <<< "$sections" || fail "bin/$program is not stripped"
  fi
done

for page in veltrano.1 ts850sim.1; do
  file="$prefix/share/man/man1/$page"
  if [ ! -f "$file" ]; then
    fail "share/man/man1/$page is not installed"
    continue
  fi
  if command -v man > /dev/null; then
    # groff's warnings go to standard error; the page itself is thrown away.
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null) || fail "man cannot render $page"
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  else
    echo "man is not installed: $page is not rendered" >&2
  fi
done

# Where bash-completion reads completions under the prefix.
[ -f "$prefix/share/bash-completion/completions/veltrano" ] ||
  fail "share/bash-completion/completions/veltrano is not installed"

exit $failed
