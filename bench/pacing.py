#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the pacing of a real upload over loopback.

Receivers listen on 127.0.0.5, .7 and .9, port 12000; `qcfc upload --network 127.0.0.`
programs them with the real 0.25 s pause. Checks that no two datagrams are closer than
0.25 s and that the whole upload takes 0.25 s per message, within 2 %.
Usage: bench/pacing.py [build folder]
"""
import selectors
import socket
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
rules = "5->t1,ax:7,9-12\n5->t2:9\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n9<-t2:5@Play\n"
devices = ["127.0.0.5", "127.0.0.7", "127.0.0.9"]

selector = selectors.DefaultSelector()
for device in devices:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((device, 12000))
    s.setblocking(False)
    selector.register(s, selectors.EVENT_READ)

with tempfile.NamedTemporaryFile("w", suffix=".qcf", delete=False) as f:
    f.write(rules)

arrivals = []
started = time.monotonic()
process = subprocess.Popen([f"{build}/bin/qcfc", "upload", "--network", "127.0.0.", f.name],
                           stdout=subprocess.PIPE)
while process.poll() is None:
    for key, _ in selector.select(timeout=0.01):
        data, _ = key.fileobj.recvfrom(2048)
        arrivals.append(time.monotonic())
finished = time.monotonic()
for key, _ in selector.select(timeout=0.05):
    key.fileobj.recvfrom(2048)
    arrivals.append(time.monotonic())

messages = len(arrivals)
expected = 0.25 * messages
intervals = [b - a for a, b in zip(arrivals, arrivals[1:])]
total = finished - started
print(f"messages: {messages}")
print(f"shortest interval: {min(intervals):.4f} s (at least 0.25)")
print(f"longest interval: {max(intervals):.4f} s")
print(f"total: {total:.3f} s for {expected:.2f} s of pauses ({100 * (total - expected) / expected:+.2f} %)")
ok = process.returncode == 0 and min(intervals) >= 0.25 and abs(total - expected) <= 0.02 * expected
print("pacing: OK" if ok else "pacing: FAILED")
sys.exit(0 if ok else 1)
