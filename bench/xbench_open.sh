#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# xbench_open.sh DOC RUNS OUT: opening a document in the program's window and in the bare
# window, in turns, timed from outside with xprobe: the first answer to a ping after the first
# paint (ready_ms), and the peak memory (VmHWM) once the window has settled: the checks a
# new text starts run after the first paint, so SETTLE must outlast them.
# Needs PRODUCT, BARE, XPROBE set and an X server on $XDISPLAY (default :99); SETTLE is the
# wait in milliseconds before the memory is read (default 2000).
set -u
doc=$1; runs=$2; out=$3
P=${PRODUCT:?set PRODUCT}; B=${BARE:?set BARE}; X=${XPROBE:?set XPROBE}; D=${XDISPLAY:-:99}
tmp=$(mktemp -d); copy=$tmp/doc.qcf
: > "$out"
for r in $(seq "$runs"); do
  for label in product bare; do
    cp "$doc" "$copy"; [ $label = product ] && cmd=$P || cmd=$B
    res=$(unshare -n env DISPLAY=$D QT_XCB_GL_INTEGRATION=none BARE_EDITOR_SIZE=${BARE_EDITOR_SIZE:-782x393} \
          timeout 600 $X ready ping sleep ${SETTLE:-2000} rss -- $cmd "$copy" 2>/dev/null | tr '\n' ' ')
    echo "run=$r label=$label load=$(cut -d' ' -f1 /proc/loadavg) $res" >> "$out"
  done
done
rm -rf "$tmp"
