#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need, if any are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5network5 libqt5printsupport5 qttranslations5-l10n
  libqt5svg5-dev liblo-dev libgraphviz-dev libbenchmark-dev libacl1-dev acl libfontconfig-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils imagemagick fonts-dejavu-core
  desktop-file-utils appstream
  dpkg-dev file lintian man-db groff-base bash-completion iproute2
  vim libkf5syntaxhighlighting-tools neovim
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Instalando: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
