#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times qcfc's answer to SIGTERM during the first verification of a 64 MiB document.

The document is 64 MiB less one rule of blank lines and one rule for device 5; it is
verified in about a second. `qcfc upload --json --dry-run` (nothing leaves the process) is
started, SIGTERM is sent once qcfc holds the document open, and the run is timed from the
signal to the exit of the whole process; its status and JSON are checked.
Usage: bench/interruptstart.py [build folder] [runs]
"""
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
qcfc = os.path.join(build, "bin", "qcfc")
rule = b"5->t1:7\n"

with tempfile.TemporaryDirectory() as folder:
    document = os.path.join(folder, "largo.qcf")
    with open(document, "wb") as out:
        out.write(b"\n" * (64 * 1024 * 1024 - len(rule)) + rule)
    times = []
    for _ in range(runs):
        process = subprocess.Popen([qcfc, "upload", "--json", "--dry-run", "--network", "127.0.1.", document],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        fds = "/proc/%d/fd" % process.pid
        seen = False
        while not seen and process.poll() is None:
            try:
                seen = any(os.readlink(os.path.join(fds, fd)) == document for fd in os.listdir(fds))
            except OSError:
                pass
        sent = time.monotonic()
        process.send_signal(signal.SIGTERM)
        out, _ = process.communicate()
        times.append((time.monotonic() - sent) * 1000)
        answer = json.loads(out)
        if not seen or process.returncode != 130 or answer["outcome"] != "cancelled" or answer["devices"]:
            sys.exit("unexpected run: seen %s, status %d, %s" % (seen, process.returncode, out))
    print("SIGTERM to exit, ms: min %.1f / median %.1f / max %.1f over %d runs"
          % (min(times), statistics.median(times), max(times), runs))
