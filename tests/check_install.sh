#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder and validates the desktop files it puts there.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" > /dev/null
share=$stage/usr/share
id=org.quimbelo.configurador
for f in bin/quimbelo-configurador bin/qcfc share/applications/$id.desktop share/mime/packages/$id.xml \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/48x48/apps/$id.png; do
  [ -e "$stage/usr/$f" ] || { echo "missing after install: $f"; exit 1; }
done
# The plugins (the map, printing), where the installed window looks for them: the path it
# holds, from its own folder.
for plugin in map print; do
  plugin_path=$(grep -ao "\.\./lib[^[:cntrl:]]*/quimbelo-configurador/quimbelo-$plugin\.so" "$stage/usr/bin/quimbelo-configurador" | head -n 1)
  [ -n "$plugin_path" ] || { echo "the installed window names no $plugin plugin"; exit 1; }
  [ -f "$stage/usr/bin/$plugin_path" ] || { echo "missing after install: the $plugin plugin at bin/$plugin_path"; exit 1; }
done
desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml"
# The MIME type file must be well formed for update-mime-database.
if command -v update-mime-database > /dev/null; then
  cp -r "$share/mime" "$stage/mime"
  update-mime-database "$stage/mime" > /dev/null 2>&1
  grep -q '\*\.qcf' "$stage/mime/globs2"
fi
echo "install: desktop entry, file type, icons and metadata validate; the plugins are where the window looks"
