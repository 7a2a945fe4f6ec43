#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Vim on *.qcf documents with only the project's syntax and file-type detection files in
# its runtime path, as they are installed, and checks that they load without errors, which part
# each character gets, and that exactly the lines qcfc rejects are marked as errors.
set -euo pipefail
source=$1
build=$2
data=$source/tests/data
source "$source/tests/support/syntaxruns.sh"
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/vimfiles" "$work/home"
cp -r "$source/resources/syntax/vim/syntax" "$source/resources/syntax/vim/ftdetect" "$work/vimfiles/"
export HOME=$work/home
cat > "$work/vimrc" <<EOF
set encoding=utf-8
let &runtimepath = '$work/vimfiles,' . \$VIMRUNTIME
filetype on
syntax on
EOF

# Opens a document in Vim and writes its runs.
runs() {
  local document=$1 out=$2
  if ! timeout 60 vim -N -u "$work/vimrc" -i NONE -n -es -c "let g:runs = '$out'" \
         -c "source $source/tests/support/syntaxruns.vim" "$document" < /dev/null > "$work/vim.log" 2>&1; then
    echo "vim: $document: $(cat "$out" 2> /dev/null) $(cat "$work/vim.log")"
    return 1
  fi
}

status=0
runs "$data/colours.qcf" "$work/colours.runs"
expect_colours vim "$data" "$work/colours.runs" || status=1
runs "$data/syntax-lines.qcf" "$work/lines.runs"
expect_errors vim "$data" "$work/lines.runs" "$build/bin/qcfc" "$work" || status=1
# A rule line of 10,000 characters or more is left uncoloured, without an error from Vim.
long="5->$(printf 't1,%.0s' {1..6000})t1:7"
printf '%s\n' "$long" > "$work/long.qcf"
if ! runs "$work/long.qcf" "$work/long.runs"; then
  status=1
elif [ "$(cat "$work/long.runs")" != "{}$long" ]; then
  echo "vim: a rule line of ${#long} characters is coloured: $(cut -c 1-80 "$work/long.runs")"
  status=1
fi

[ $status -eq 0 ] && echo "vim: *.qcf is detected and its syntax loads; parts and errors as qcfc sees them"
exit $status
