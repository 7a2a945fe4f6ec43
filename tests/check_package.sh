#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package from a build, checks its fields and files, runs the packaged qcfc,
# and runs lintian on it, failing on any error or warning.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/quimbelo-configurador_"$version"_*.deb)

fail() { echo "package: $*"; exit 1; }
field() { dpkg-deb --field "$deb" "$1"; }

[ "$(field Package)" = quimbelo-configurador ] || fail "wrong name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "wrong version: $(field Version)"
[ "$(field Section)" = sound ] || fail "no section"
[ "$(field Priority)" = optional ] || fail "no priority"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "maintainer is no name and address"
for library in libc6 libqt5core5a libqt5widgets5 libqt5svg5 liblo7 libgvc6 libcgraph6; do
  field Depends | tr ',' '\n' | grep -q "^ *$library\b" || fail "Depends lacks $library: $(field Depends)"
done
description=$(field Description)
grep -q 'qcfc command' <<< "$description" || fail "no English description"
grep -q 'La orden qcfc' <<< "$description" || fail "no Spanish description"

dpkg-deb --contents "$deb" > "$work/contents"
id=org.quimbelo.configurador
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for path in usr/bin/quimbelo-configurador usr/bin/qcfc usr/libexec/quimbelo-configurador/qcfc-map \
            usr/lib/$multiarch/quimbelo-configurador/quimbelo-map.so \
            usr/share/applications/$id.desktop usr/share/mime/packages/$id.xml \
            usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png \
            usr/share/man/man1/qcfc.1.gz usr/share/man/man1/quimbelo-configurador.1.gz \
            usr/share/man/es/man1/qcfc.1.gz usr/share/man/es/man1/quimbelo-configurador.1.gz \
            usr/share/man/man5/qcf.5.gz usr/share/man/es/man5/qcf.5.gz \
            usr/share/doc/quimbelo-configurador/examples/01-dos-dispositivos.qcf \
            usr/share/doc/quimbelo-configurador/lenguaje.html usr/share/doc/quimbelo-configurador/language.html \
            usr/share/bash-completion/completions/qcfc \
            usr/share/org.kde.syntax-highlighting/syntax/qcf.xml \
            usr/share/vim/vimfiles/syntax/qcf.vim usr/share/vim/vimfiles/ftdetect/qcf.vim \
            usr/share/nvim/site/syntax/qcf.vim usr/share/nvim/site/ftdetect/qcf.vim \
            usr/share/doc/quimbelo-configurador/copyright \
            usr/share/doc/quimbelo-configurador/changelog.gz; do
  grep -q " \./$path\$" "$work/contents" || fail "missing $path"
done
if awk '$2 != "root/root"' "$work/contents" | grep -q .; then fail "files not owned by root"; fi

# The packaged program runs and names the project's version.
dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/qcfc" --version)" = "qcfc $version" ] || fail "packaged qcfc --version"
# The examples it installs verify, with no rule that never meets.
for example in "$work"/root/usr/share/doc/quimbelo-configurador/examples/*.qcf; do
  "$work/root/usr/bin/qcfc" check --warnings "$example" > /dev/null 2> "$work/warnings" \
    || fail "packaged example $(basename "$example") does not verify"
  [ ! -s "$work/warnings" ] || fail "packaged example $(basename "$example") warns: $(cat "$work/warnings")"
done
printf '5->t1:7\n7<-t1:5@Vol\n' > "$work/map.qcf"
"$work/root/usr/bin/qcfc" map --format dot "$work/map.qcf" | grep '^digraph' > /dev/null || fail "packaged qcfc map"
# The window loads its map and its printing from the plugins where the package puts them,
# every symbol found.
for name in map print; do
  plugin=$work/root/usr/lib/$multiarch/quimbelo-configurador/quimbelo-$name.so
  grep -aq "lib/$multiarch/quimbelo-configurador/quimbelo-$name.so" "$work/root/usr/bin/quimbelo-configurador" \
    || fail "the packaged window looks for its $name plugin elsewhere"
  if ldd -r "$plugin" 2>&1 | grep -q 'undefined symbol\|not found'; then fail "the packaged $name plugin does not load"; fi
done

# Editors find the packaged syntax files where they were put: Vim through its runtime path,
# KSyntaxHighlighting through the XDG data folders.
share=$work/root/usr/share
cat > "$work/filetype.vim" <<EOF
let &runtimepath = '$share/vim/vimfiles,' . \$VIMRUNTIME
filetype on
syntax on
edit $work/map.qcf
call writefile([&filetype . ' ' . get(b:, 'current_syntax', '')], '$work/filetype')
qall!
EOF
HOME=$work timeout 60 vim -N -u NONE -i NONE -n -es -S "$work/filetype.vim" < /dev/null > /dev/null 2>&1 || true
[ "$(cat "$work/filetype" 2> /dev/null)" = "qcf qcf" ] || fail "packaged Vim files give no qcf file type and syntax"
kate_definitions=$(XDG_DATA_DIRS=$share XDG_DATA_HOME=$work/none HOME=$work QT_QPA_PLATFORM=offscreen \
                   timeout 60 kate-syntax-highlighter --list)
grep -qx QCF <<< "$kate_definitions" || fail "packaged KSyntaxHighlighting definition not found"

if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1; then
  cat "$work/lintian"
  fail "lintian reports errors or warnings"
fi
echo "package: $(basename "$deb") installs where Debian expects it; lintian is clean"
