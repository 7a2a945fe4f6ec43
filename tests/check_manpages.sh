#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every manual page of a build with groff's and man's warnings on, failing on any,
# checks that each qcfc page names every option qcfc --help lists, and that qcf(5) is found
# by section in both languages.
set -euo pipefail
build=$1
qcfc=$build/bin/qcfc
export LC_ALL=C.UTF-8 MANWIDTH=80 MAN_DISABLE_SECCOMP=1

status=0
pages=("$build"/man/*/*.[15].gz)
[ ${#pages[@]} -eq 6 ] || { echo "manpages: expected 6 pages, found ${pages[*]}"; exit 1; }
for page in "${pages[@]}"; do
  # -t: qcf(5) has tables, as its first line tells man.
  warnings=$( { zcat "$page" | groff -k -t -man -ww -z; } 2>&1)
  warnings+=$(man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
  if [ -n "$warnings" ]; then
    echo "manpages: $page:"
    echo "$warnings"
    status=1
  fi
done

options=$(for command in "" check upload devices map lsp explain; do $qcfc $command --help; done \
          | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
for page in "$build"/man/*/qcfc.1.gz; do
  text=$(man -E UTF-8 -l "$page" 2> /dev/null | col -b)
  for option in $options; do
    grep -qe "$option\b" <<< "$text" || { echo "manpages: $page does not name $option"; status=1; }
  done
done
# man finds qcf(5) by its section, in English and with -L es in Spanish, as installed.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/man5" "$tree/es/man5"
cp "$build/man/en/qcf.5.gz" "$tree/man5/"
cp "$build/man/es/qcf.5.gz" "$tree/es/man5/"
english=$(MANPATH=$tree man 5 qcf 2> /dev/null | col -b)
spanish=$(MANPATH=$tree man -L es 5 qcf 2> /dev/null | col -b)
grep -q '^SEND RULES' <<< "$english" || { echo "manpages: man 5 qcf"; status=1; }
grep -q '^REGLAS DE ENVÍO' <<< "$spanish" || { echo "manpages: man -L es 5 qcf"; status=1; }
[ $status -eq 0 ] && echo "manpages: ${#pages[@]} pages render without warnings and name every qcfc option"
exit $status
