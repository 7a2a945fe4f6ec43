#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release into the folder given (default: build-package) and makes the Debian
# package there with CPack: build-package/quimbelo-configurador_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
scripts/deps.sh
scripts/build.sh "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQUIMBELO_BENCH=OFF
(cd "$dir" && cpack -G DEB > cpack.log 2>&1) || { cat "$dir/cpack.log"; exit 1; }
ls "$dir"/quimbelo-configurador_*.deb
