#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Median time from exec to the window's first expose, and median peak memory, under Xvfb.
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
for _ in $(seq "$runs"); do
  out=$(DISPLAY=$display "$probe" "$(date +%s%3N)" 2> /dev/null)
  read -r ms kib <<< "$out"
  times+=("$ms")
  memory+=("$kib")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs"
echo "first expose: median $(median "${times[@]}") ms (all: ${times[*]})"
echo "peak memory: median $(( $(median "${memory[@]}") / 1024 )) MiB"
