#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# xbench_editor.sh BUILD OUTDIR [RUNS]: the editor against the bare window, from outside, with
# the shared kit (XBENCH, default ../shared/xbench beside the checkout): keystroke to repaint
# at 1,000, 10,000 and 100,000 lines, Page Down x200 on 100,000 lines, opening 100,000 lines
# and peak memory on 1,000,000 lines, each series in turns. Needs BARE and XPROBE built from
# the kit (outside the checkout) and an X server on $XDISPLAY.
set -eu
build=$(realpath "$1"); out=$2; runs=${3:-3}
here=$(dirname "$(realpath "$0")")
kit=${XBENCH:-$here/../../shared/xbench}
export PRODUCT=${PRODUCT:-$build/bin/quimbelo-configurador}
: "${BARE:?set BARE}" "${XPROBE:?set XPROBE}"
mkdir -p "$out"
for lines in 1000 10000 100000 1000000; do
  [ -f "$out/doc$lines.qcf" ] || "$build/bin/write_document" "$lines" "$out/doc$lines.qcf"
done
uptime > "$out/uptime.txt"
for lines in 1000 10000 100000; do
  "$kit/keys.sh" "$out/doc$lines.qcf" "$runs" "$out/keys$lines.txt"
done
"$kit/scroll.sh" "$out/doc100000.qcf" "$runs" "$out/scroll.txt"
"$here/xbench_open.sh" "$out/doc100000.qcf" "$runs" "$out/open100k.txt"
SETTLE=15000 "$here/xbench_open.sh" "$out/doc1000000.qcf" "$runs" "$out/open1m.txt"
uptime >> "$out/uptime.txt"
for lines in 1000 10000 100000; do "$kit/keys_sum.py" "$out/keys$lines.txt"; done
"$here/xbench_ratios.py" "$out/scroll.txt" type_Next_ms
for f in open100k open1m; do
  "$here/xbench_ratios.py" "$out/$f.txt" ready_ms
  "$here/xbench_ratios.py" "$out/$f.txt" VmHWM_kib
done
