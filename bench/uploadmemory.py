#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whole-process peak memory of `qcfc upload` for one-device documents of 1, 16 and 64 MiB.

Two documents of each size, all rules of device 5: "short", the one rule `5->t1:7` on every
line (the most records a byte of text can give), and "mixed", the four kinds of line of the
other benchmarks (a send rule with a range, two receive rules, a comment). Each case runs
RUNS times under /usr/bin/time (peak resident memory, whole process) and prints the minimum,
median and maximum, in MiB and against the document's size:

  check            `qcfc check`, for comparison
  dry run          `upload --dry-run`: the whole upload, paced on an instant clock, recorded
  dry run --json   the same, its answer in JSON
  paced, stopped   a real upload to 127.83.19.5 (loopback) at the real pace, stopped after
                   STOP seconds by two Ctrl+C
  fast clock       the whole real upload to 127.83.19.5, qcfc shown a clock 100,000 times
                   as fast (bench/fastclock.c, preloaded), plain and with --state-out

Datagrams go to 127.83.19.5, where nothing listens: loopback only, and an address no test
of the project binds. Usage:

  bench/uploadmemory.py [--runs N] [--sizes 1,16,64] [--stop SECONDS] [--qcfc PATH]
                        [--cases a,b] [build folder]
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("build", nargs="?", default="build")
parser.add_argument("--runs", type=int, default=3)
parser.add_argument("--sizes", default="1,16,64")
parser.add_argument("--stop", type=float, default=10.0)
parser.add_argument("--qcfc")
parser.add_argument("--cases", default="check,dry,dry-json,stopped,fast,fast-state")
options = parser.parse_args()

work = os.path.join(options.build, "uploadmemory")
os.makedirs(work, exist_ok=True)
qcfc = os.path.abspath(options.qcfc or os.path.join(options.build, "bin", "qcfc"))
network = "127.83.19."
MiB = 1 << 20

KINDS = {
    "short": ["5->t1:7\n"],
    "mixed": ["5->t1,ax:7,10-20 # escena\n", "5<-t1:9@Vol[10,100]\n", "5<-ax:12@Onda2 # sube\n",
              "# luces y sonido\n"],
}


def document(kind, mebibytes):
    path = os.path.join(work, "%s-%d.qcf" % (kind, mebibytes))
    if not os.path.exists(path):
        lines = KINDS[kind]
        text = bytearray()
        i = 0
        while len(text) + len(lines[i % len(lines)]) <= mebibytes * MiB:
            text += lines[i % len(lines)].encode()
            i += 1
        with open(path, "wb") as f:
            f.write(bytes(text))
    return path


def fast_clock():
    library = os.path.join(work, "fastclock.so")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fastclock.c")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", library, source, "-ldl"], check=True)
    return library


def peak_kib(arguments, environment=None, stop_after=None):
    """The peak resident memory of qcfc run with arguments, and its exit status."""
    report = os.path.join(work, "time.out")
    command = ["/usr/bin/time", "-f", "%M", "-o", report, qcfc] + arguments
    with open(os.path.join(work, "stdout.log"), "wb") as out, open(os.path.join(work, "stderr.log"), "wb") as err:
        timer = subprocess.Popen(command, stdout=out, stderr=err, env=environment)
        if stop_after is not None:
            time.sleep(stop_after)
            with open("/proc/%d/task/%d/children" % (timer.pid, timer.pid)) as children:
                program = int(children.read().split()[0])
            os.kill(program, signal.SIGINT)
            time.sleep(0.3)
            os.kill(program, signal.SIGINT)
        timer.wait()
    with open(report) as f:
        lines = f.read().split()
    return int(lines[-1]), timer.returncode


def run_case(case, path):
    environment = dict(os.environ)
    if case == "check":
        return peak_kib(["check", path])
    if case == "dry":
        return peak_kib(["upload", "--dry-run", "--network", network, path])
    if case == "dry-json":
        return peak_kib(["upload", "--dry-run", "--json", "--network", network, path])
    if case == "stopped":
        return peak_kib(["upload", "--network", network, path], stop_after=options.stop)
    environment["LD_PRELOAD"] = fast_clock_library
    environment["FASTCLOCK"] = "100000"
    if case == "fast":
        return peak_kib(["upload", "--network", network, path], environment)
    state = os.path.join(work, "state.json")
    if os.path.exists(state):
        os.remove(state)
    return peak_kib(["upload", "--state-out", state, "--network", network, path], environment)


fast_clock_library = fast_clock()
print("qcfc: %s; %d runs; peak MiB min / median / max, and the median against the document" %
      (qcfc, options.runs))
for mebibytes in [int(size) for size in options.sizes.split(",")]:
    for kind in KINDS:
        path = document(kind, mebibytes)
        size = os.path.getsize(path)
        for case in options.cases.split(","):
            peaks = []
            statuses = set()
            for _ in range(options.runs):
                kib, status = run_case(case, path)
                peaks.append(kib / 1024)
                statuses.add(status)
            middle = statistics.median(peaks)
            print("%3d MiB %-5s %-10s %8.1f / %8.1f / %8.1f MiB  %5.2f×  (exit %s)" %
                  (mebibytes, kind, case, min(peaks), middle, max(peaks), middle * MiB / size,
                   ",".join(str(s) for s in sorted(statuses))))
            sys.stdout.flush()
