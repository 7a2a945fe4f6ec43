#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times a stop from the window during a 500-second device, from outside the process.

A receiver listens on 127.0.4.5 port 12000 (loopback only). `bench_stopnow` uploads a
device of 2,000 records to it from the window, on the real clock, and three seconds in
either closes the window and answers "Detener y cerrar" (close) or presses Cancelar and,
a second later, "Detener ya" (button). For each run: the time from the answer to the
process's exit, and whether the device received exactly the messages sent by the answer.
Usage: bench/stopnow.py [build folder] [runs]
"""
import selectors
import socket
import statistics
import subprocess
import sys
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5

receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
receiver.bind(("127.0.4.5", 12000))
receiver.setblocking(False)
selector = selectors.DefaultSelector()
selector.register(receiver, selectors.EVENT_READ)


def drain(timeout):
    count = 0
    for _ in selector.select(timeout=timeout):
        while True:
            try:
                receiver.recv(2048)
                count += 1
            except BlockingIOError:
                break
    return count


def run(mode):
    drain(0)
    process = subprocess.Popen([f"{build}/bin/bench_stopnow", mode], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    received = 0
    answered = None
    sent = None
    lines = []
    while process.poll() is None:
        received += drain(0.01)
    exited = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    # Anything still on its way once the process has gone.
    time.sleep(0.5)
    received += drain(0.05)
    for line in process.stdout.read().splitlines():
        lines.append(line)
        words = line.split()
        if words[0] == "answered":
            answered, sent = int(words[1]), int(words[3])
    if process.returncode != 0 or answered is None:
        sys.exit(f"{mode}: status {process.returncode}, output {lines}")
    return (exited - answered) / 1e6, sent, received


for mode in ("close", "button"):
    figures = [run(mode) for _ in range(runs)]
    times = sorted(f[0] for f in figures)
    exact = all(f[1] == f[2] for f in figures)
    print(f"{mode}: answer to exit min {times[0]:.1f} ms, median {statistics.median(times):.1f} ms, "
          f"max {times[-1]:.1f} ms over {runs} runs; messages sent by the answer "
          f"{', '.join(str(f[1]) for f in figures)}; received {', '.join(str(f[2]) for f in figures)}"
          f" ({'exact' if exact else 'DIFFER'})")
