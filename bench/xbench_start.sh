#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# xbench_start.sh RUNS OUT: starting the program's window and the bare window, in turns, with
# no document, timed from outside with xprobe: from the fork to the window's first paint
# (paint_ms) and to the first answer to a ping after it (ready_ms), and the memory (VmHWM,
# VmRSS) once the window has settled for SETTLE milliseconds (default 1000).
# Needs PRODUCT, BARE, XPROBE set and an X server on $XDISPLAY (default :99).
set -u
runs=$1; out=$2
P=${PRODUCT:?set PRODUCT}; B=${BARE:?set BARE}; X=${XPROBE:?set XPROBE}; D=${XDISPLAY:-:99}
home=$(mktemp -d)
: > "$out"
for r in $(seq "$runs"); do
  for label in product bare; do
    [ $label = product ] && cmd=$P || cmd=$B
    # A fresh home each time: no settings or recent files of an earlier run.
    res=$(unshare -n env HOME=$home XDG_CONFIG_HOME=$home/.config DISPLAY=$D QT_XCB_GL_INTEGRATION=none \
          BARE_EDITOR_SIZE=${BARE_EDITOR_SIZE:-782x394} \
          timeout 60 $X ready sleep ${SETTLE:-1000} rss -- $cmd 2>/dev/null | tr '\n' ' ')
    echo "run=$r label=$label load=$(cut -d' ' -f1 /proc/loadavg) $res" >> "$out"
  done
done
rm -rf "$home"
