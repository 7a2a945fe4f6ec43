#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""xbench_ratios.py FILE KEY: the median of KEY in each run, per label, and the ratio of the
program's ("product") to the bare window's ("bare") in each run, from xprobe's result lines."""
import statistics as st
import sys

path, key = sys.argv[1], sys.argv[2]
runs = {}
for line in open(path):
    words = line.split()
    run = words[0].split('=')[1]
    label = words[1].split('=')[1]
    values = [float(words[i + 1]) for i in range(3, len(words) - 1) if words[i] == key]
    if values:
        runs.setdefault(run, {})[label] = st.median(values)
for label in ('product', 'bare'):
    values = [r[label] for r in runs.values() if label in r]
    if values:
        print(f"{key} {label}: median {st.median(values):.2f} (runs {min(values):.2f}-{max(values):.2f}, n={len(values)})")
ratios = [r['product'] / r['bare'] for r in runs.values() if 'product' in r and 'bare' in r]
if ratios:
    print(f"{key} ratio: median {st.median(ratios):.2f} (runs {min(ratios):.2f}-{max(ratios):.2f}): "
          + ' '.join(f'{x:.2f}' for x in ratios))
