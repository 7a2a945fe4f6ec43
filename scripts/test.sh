#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: a bounded fuzzing run, the suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the suite in the normal build.
# Each build takes compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${QUIMBELO_FUZZ_SECONDS:-60}

scripts/deps.sh

echo "== fuzz the verification pass for ${fuzz_seconds} s =="
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DQUIMBELO_FUZZ=ON -DBUILD_TESTING=OFF -DQUIMBELO_BENCH=OFF \
  -DQUIMBELO_WERROR=ON
mkdir -p build-fuzz/corpus
build-fuzz/bin/fuzz_verifier -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=4096 -dict=tests/fuzz/rules.dict build-fuzz/corpus tests/data

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer =="
scripts/build.sh build-asan -DQUIMBELO_SANITIZE=ON -DQUIMBELO_BENCH=OFF -DQUIMBELO_WERROR=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j 2

echo "== build and test =="
scripts/build.sh build -DQUIMBELO_WERROR=ON
ctest --test-dir build --output-on-failure -j 2
