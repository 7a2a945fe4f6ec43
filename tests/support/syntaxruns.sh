# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the editors' syntax checks. An editor's colouring of a document is written as
# "runs", one line per line of the document: each run of characters of one part is
# "{part}text", with part one of id, arrow, sensor, action, mapping, comment, error, or
# empty for uncoloured text, e.g. "{id}5{arrow}->{sensor}t1{}:{id}7".

# Compares the runs an editor gave for data/colours.qcf with data/colours.runs.
# Arguments: the editor's name, the data folder, the runs file. Returns 1 on a difference.
expect_colours() {
  local editor=$1 data=$2 runs=$3
  if ! diff -u "$data/colours.runs" "$runs" > "$runs.diff"; then
    echo "$editor: the parts of data/colours.qcf are coloured otherwise than expected:"
    cat "$runs.diff"
    return 1
  fi
}

# Judges every line of data/syntax-lines.qcf on its own with qcfc check, and compares with the
# runs an editor gave for that document: a line qcfc rejects must be one error run, a line it
# accepts must have none. Arguments: the editor's name, the data folder, the runs file, qcfc,
# a scratch folder. Returns 1 on any difference.
expect_errors() {
  local editor=$1 data=$2 runs=$3 qcfc=$4 scratch=$5
  local number=0 status=0 line colours verdict
  exec 3< "$runs"
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    IFS= read -r colours <&3 || colours=
    printf '%s\n' "$line" > "$scratch/line.qcf"
    verdict=0
    timeout 10 "$qcfc" check "$scratch/line.qcf" > /dev/null 2>&1 || verdict=$?
    case $verdict in
      0) [[ $colours != *"{error}"* ]] || { echo "$editor: line $number marked as an error, qcfc accepts it: $line"; status=1; } ;;
      1) [ "$colours" = "{error}$line" ] || { echo "$editor: line $number not marked as an error, qcfc rejects it: $line ($colours)"; status=1; } ;;
      *) echo "$editor: qcfc check failed with status $verdict on line $number"; status=1 ;;
    esac
  done < "$data/syntax-lines.qcf"
  exec 3<&-
  if [ "$number" -eq 0 ] || [ "$(wc -l < "$runs")" -ne "$number" ]; then
    echo "$editor: $(wc -l < "$runs") lines of runs for $number lines of data/syntax-lines.qcf"
    status=1
  fi
  return $status
}
