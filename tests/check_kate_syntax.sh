#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Loads the KSyntaxHighlighting definition of *.qcf into kate-syntax-highlighter from a private
# XDG data folder, renders documents to HTML with a theme that gives every default style its
# own colour, and checks which part each character gets, and that exactly the lines qcfc
# rejects are marked as errors.
set -euo pipefail
source=$1
build=$2
data=$source/tests/data
source "$source/tests/support/syntaxruns.sh"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
share=$work/share/org.kde.syntax-highlighting
mkdir -p "$share/syntax" "$share/themes" "$work/home" "$work/config" "$work/cache"
cp "$source/resources/syntax/qcf.xml" "$share/syntax/qcf.xml"
# Nothing but the private folder: no definition installed on this machine takes part.
export XDG_DATA_DIRS=$work/share XDG_DATA_HOME=$work/home XDG_CONFIG_HOME=$work/config \
       XDG_CACHE_HOME=$work/cache HOME=$work/home

# The default styles in their order; the test theme colours style i with #0000ii.
styles=(Normal Keyword Function Variable ControlFlow Operator BuiltIn Extension Preprocessor Attribute
        Char SpecialChar String VerbatimString SpecialString Import DataType DecVal BaseN Float Constant
        Comment Documentation Annotation CommentVar RegionMarker Information Warning Alert Others Error)
# The part each default style stands for in the definition.
declare -A parts=([Normal]= [DecVal]=id [Operator]=arrow [DataType]=sensor [Function]=action
                  [SpecialChar]=mapping [Comment]=comment [Error]=error)
{
  printf '{"metadata": {"name": "Prueba QCF", "revision": 1}, "text-styles": {'
  for i in "${!styles[@]}"; do
    [ "$i" -eq 0 ] || printf ', '
    printf '"%s": {"text-color": "#0000%02x"}' "${styles[i]}" "$i"
  done
  printf '}, "editor-colors": {"BackgroundColor": "#ffffff"}}\n'
} > "$share/themes/prueba.theme"
colour_names=
for i in "${!styles[@]}"; do
  style=${styles[i]}
  colour_names+=$(printf '0000%02x=%s ' "$i" "${parts[$style]-$style}")
done

highlighter() {
  timeout 60 kate-syntax-highlighter "$@"
}

definitions=$(highlighter --list)
grep -qx QCF <<< "$definitions" || { echo "kate: the definition QCF is not loaded"; exit 1; }

# Renders a document, found by its extension, and writes its runs.
runs() {
  local document=$1 html=$2
  highlighter -t "Prueba QCF" -f html -o "$html" "$document"
  grep -q 'Definition (QCF)' "$html" || { echo "kate: $document not highlighted as QCF"; return 1; }
  # Between <pre> and </pre>, each span becomes \001colour\002text, each span's end \001\002.
  sed -n '/<pre>/,/<\/pre>/p' "$html" | sed -e '1d' -e '$d' \
    | sed -e 's|<span style="color:#\([0-9a-f]*\);[^"]*">|\x01\1\x02|g' -e 's|</span>|\x01\x02|g' \
    | awk -v names="$colour_names" '
        BEGIN {
          n = split(names, pairs, " ")
          for (i = 1; i <= n; i++) { split(pairs[i], p, "="); name[p[1]] = p[2] }
        }
        function unescape(s) {
          gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&amp;/, "\\&", s)
          return s
        }
        {
          count = split($0, fields, "\001")
          out = ""; last = "-"
          for (i = 1; i <= count; i++) {
            part = ""; text = fields[i]
            at = index(text, "\002")
            if (at > 0) {
              colour = substr(text, 1, at - 1)
              text = substr(text, at + 1)
              if (colour != "") part = (colour in name) ? name[colour] : "colour:" colour
            }
            if (text == "") continue
            if (part != last) { out = out "{" part "}"; last = part }
            out = out unescape(text)
          }
          print out
        }'
}

status=0
runs "$data/colours.qcf" "$work/colours.html" > "$work/colours.runs"
expect_colours kate "$data" "$work/colours.runs" || status=1
runs "$data/syntax-lines.qcf" "$work/lines.html" > "$work/lines.runs"
expect_errors kate "$data" "$work/lines.runs" "$build/bin/qcfc" "$work" || status=1

[ $status -eq 0 ] && echo "kate: QCF loads from the private folder; parts and errors as qcfc sees them"
exit $status
