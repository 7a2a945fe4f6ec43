#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's start in two builds and the bare window, in turns under one Xvfb: the median
# time from exec to the first expose and the median peak memory of each.
# Usage: bench/startup_turns.sh runs before-build after-build
set -euo pipefail
runs=$1
before=$2/bin/startup_probe
after=$3/bin/startup_probe
display=:95
Xvfb $display -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
results=$(mktemp)
for _ in $(seq "$runs"); do
  echo "before $(DISPLAY=$display "$before" "$(date +%s%3N)" 2> /dev/null)" >> "$results"
  echo "after $(DISPLAY=$display "$after" "$(date +%s%3N)" 2> /dev/null)" >> "$results"
  echo "bare $(DISPLAY=$display "$after" "$(date +%s%3N)" bare 2> /dev/null)" >> "$results"
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for who in before after bare; do
  ms=$(awk -v w=$who '$1 == w {print $2}' "$results" | median)
  kib=$(awk -v w=$who '$1 == w {print $3}' "$results" | median)
  echo "$who: first expose median $ms ms, peak memory median $kib KiB"
done
rm "$results"
