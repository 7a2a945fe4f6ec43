#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Virtual devices under a large parallel upload, against a plain sink.

Writes a text of 10,000 rules over the 253 devices 2 to 254 and uploads it with
`qcfc upload --parallel --network 127.0.6.` (loopback only), in turns:
  sink:    to sockets that only read and drop each datagram (this script's own);
  devices: to `qcfc devices --expect` on the same addresses, which checks every datagram,
           prints a line for each and compares what each device holds at the end.
For each run: the upload's span (its whole process, start to exit); for `qcfc devices`
its CPU (user + system) and peak resident memory from wait4, and its status (0: every
device holds exactly its records). Prints the median of each figure.
Usage: bench/rehearsal.py [build folder] [runs]
"""
import os
import selectors
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
qcfc = f"{build}/bin/qcfc"
network = "127.0.6."
devices = range(2, 255)


def rules():
    lines = []
    for at in range(10000):
        device = devices[(at // 2) % len(devices)]
        other = devices[(at // 2 + 1 + at % 7) % len(devices)]
        if at % 2 == 0:
            lines.append(f"{device}->t{1 + at % 7},ax:{other}")
        else:
            lines.append(f"{device}<-t{1 + at % 7}:{other}@Vol[{at % 100},{100 + at % 27}]")
    return "\n".join(lines) + "\n"


def upload(path):
    started = time.monotonic()
    done = subprocess.run([qcfc, "upload", "--parallel", "--network", network, path],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - started, done.returncode


def to_sink(path):
    selector = selectors.DefaultSelector()
    sockets = []
    for device in devices:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind((f"{network}{device}", 12000))
        s.setblocking(False)
        selector.register(s, selectors.EVENT_READ)
        sockets.append(s)
    received = [0]
    stop = threading.Event()

    def drain():
        while not stop.is_set():
            for key, _ in selector.select(timeout=0.05):
                while True:
                    try:
                        key.fileobj.recv(2048)
                        received[0] += 1
                    except BlockingIOError:
                        break
    reader = threading.Thread(target=drain)
    reader.start()
    span, status = upload(path)
    time.sleep(0.2)
    stop.set()
    reader.join()
    for s in sockets:
        s.close()
    return span, status, received[0]


def to_devices(path, log):
    listener = subprocess.Popen([qcfc, "devices", "--network", network, "--expect", path],
                                stdout=log, stderr=subprocess.PIPE)
    while b"escuchando" not in listener.stderr.readline():
        pass
    span, status = upload(path)
    _, code, usage = os.wait4(listener.pid, 0)
    listener.stderr.close()
    return span, status, os.waitstatus_to_exitcode(code), usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "rules.qcf")
    with open(path, "w") as f:
        f.write(rules())
    sink_spans, device_spans, cpus, memories = [], [], [], []
    for run in range(runs):
        span, status, received = to_sink(path)
        sink_spans.append(span)
        print(f"run {run + 1} sink:    upload {span:.3f} s (status {status}), {received} datagrams")
        with open(os.path.join(folder, "devices.log"), "w") as log:
            span, status, listened, cpu, memory = to_devices(path, log)
        lines = sum(1 for _ in open(os.path.join(folder, "devices.log")))
        device_spans.append(span)
        cpus.append(cpu)
        memories.append(memory)
        print(f"run {run + 1} devices: upload {span:.3f} s (status {status}); qcfc devices status {listened}, "
              f"CPU {cpu:.3f} s, peak {memory:.1f} MiB, {lines} lines")
    print(f"median upload span: sink {statistics.median(sink_spans):.3f} s, "
          f"devices {statistics.median(device_spans):.3f} s")
    print(f"median qcfc devices: CPU {statistics.median(cpus):.3f} s, peak {statistics.median(memories):.1f} MiB")
