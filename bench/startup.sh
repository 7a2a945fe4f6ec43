#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Median time from exec to the window's first expose, and median peak memory, under Xvfb,
# for the program's window and for a bare QMainWindow with one QPlainTextEdit, in turns.
# Usage: bench/startup.sh [runs] [build folder]
set -euo pipefail
runs=${1:-15}
build=${2:-build}
probe=$build/bin/startup_probe
display=:97
Xvfb $display -screen 0 1280x800x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb' EXIT
sleep 1
times=()
memory=()
bare_times=()
bare_memory=()
for _ in $(seq "$runs"); do
  read -r ms kib <<< "$(DISPLAY=$display "$probe" "$(date +%s%3N)" 2> /dev/null)"
  times+=("$ms")
  memory+=("$kib")
  read -r ms kib <<< "$(DISPLAY=$display "$probe" "$(date +%s%3N)" bare 2> /dev/null)"
  bare_times+=("$ms")
  bare_memory+=("$kib")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs"
echo "window: first expose median $(median "${times[@]}") ms, peak memory median $(( $(median "${memory[@]}") / 1024 )) MiB"
echo "bare:   first expose median $(median "${bare_times[@]}") ms, peak memory median $(( $(median "${bare_memory[@]}") / 1024 )) MiB"
echo "ratio of medians: $(awk -v a="$(median "${times[@]}")" -v b="$(median "${bare_times[@]}")" 'BEGIN {printf "%.3f", a / b}')"
