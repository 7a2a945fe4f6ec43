#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every manual page of a build with groff's and man's warnings on, failing on any,
# and checks that each qcfc page names every option qcfc --help lists.
set -euo pipefail
build=$1
qcfc=$build/bin/qcfc
export LC_ALL=C.UTF-8 MANWIDTH=80 MAN_DISABLE_SECCOMP=1

status=0
pages=("$build"/man/*/*.1.gz)
[ ${#pages[@]} -eq 4 ] || { echo "manpages: expected 4 pages, found ${pages[*]}"; exit 1; }
for page in "${pages[@]}"; do
  warnings=$( { zcat "$page" | groff -k -man -ww -z; } 2>&1)
  warnings+=$(man --warnings -E UTF-8 -l "$page" 2>&1 > /dev/null)
  if [ -n "$warnings" ]; then
    echo "manpages: $page:"
    echo "$warnings"
    status=1
  fi
done

options=$(for command in "" check upload map lsp; do $qcfc $command --help; done \
          | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u)
for page in "$build"/man/*/qcfc.1.gz; do
  text=$(man -E UTF-8 -l "$page" 2> /dev/null | col -b)
  for option in $options; do
    grep -qe "$option\b" <<< "$text" || { echo "manpages: $page does not name $option"; status=1; }
  done
done
[ $status -eq 0 ] && echo "manpages: ${#pages[@]} pages render without warnings and name every qcfc option"
exit $status
