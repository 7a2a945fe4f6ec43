#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sources qcfc's bash completion beside bash-completion and checks what Tab offers.
set -euo pipefail
script=$1
source /usr/share/bash-completion/bash_completion
source "$script"
# Options of the reply only take effect inside a real completion; here they are no-ops.
compopt() { :; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir escenas
touch sala.qcf patio.qcf notas.txt estado.json

# Completes the line as Tab at its end would and prints the offers, sorted, on one line.
offers() {
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  read -r -a COMP_WORDS <<< "$COMP_LINE"
  [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _qcfc qcfc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

status=0
expect() {
  local got
  got=$(offers "$1")
  if [ "$got" != "$2" ]; then
    echo "completion: \"$1\" offers \"$got\", expected \"$2\""
    status=1
  fi
}

expect "qcfc " "--help --version check devices explain lsp map upload"
expect "qcfc up" "upload"
expect "qcfc upload --" "--changed --device --dry-run --help --ip --json --network --parallel --state-out"
expect "qcfc check --" "--help --json --warnings"
expect "qcfc devices --" "--device --expect --help --json --network --timeout"
expect "qcfc devices --expect " "escenas patio.qcf sala.qcf"
expect "qcfc devices --timeout " ""
# The virtual devices listen on loopback only.
expect "qcfc devices --network " "127.0.0."
expect "qcfc devices --json s" "sala.qcf"
expect "qcfc map -" "--format --help --output -o"
expect "qcfc map --format " "dot png svg table-html"
expect "qcfc lsp -" "--help --stdio"
expect "qcfc lsp " ""
expect "qcfc explain -" "--help --lang"
expect "qcfc explain --lang " "en es"
expect "qcfc explain " ""
expect "qcfc check " "escenas patio.qcf sala.qcf"
expect "qcfc upload --parallel s" "sala.qcf"
expect "qcfc upload --changed " "escenas estado.json"

# --ip offers this machine's addresses, loopback among them.
ip_offers=" $(offers "qcfc upload --ip ") "
[[ $ip_offers == *" 127.0.0.1 "* ]] || { echo "completion: --ip offers \"$ip_offers\""; status=1; }
network_offers=" $(offers "qcfc upload --network 12") "
[[ $network_offers == *" 127.0.0. "* ]] || { echo "completion: --network offers \"$network_offers\""; status=1; }

[ $status -eq 0 ] && echo "completion: commands, options, .qcf files and local addresses"
exit $status
