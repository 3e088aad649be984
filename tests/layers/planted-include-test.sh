#!/usr/bin/env bash
# The layer check on small trees of its own: it passes a tree whose includes go down the
# order, and fails each tree with one include that goes up or sideways, naming the file.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

plant() {  # plant FILE INCLUDE: a tree with one file that includes one header
  rm -rf "${tree:?}"/*
  mkdir -p "$tree/$(dirname "$1")"
  printf '#pragma once\n#include "%s"\n#include <QString>\n' "$2" > "$tree/$1"
}

failures=0
expect() {  # expect pass|fail FILE INCLUDE
  plant "$2" "$3"
  if out=$(bash "$check" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then
    echo "expected $1 for $2 including $3, got $got: $out"; failures=$((failures + 1))
  elif [ "$got" = fail ] && ! grep -q "^$2:2:" <<<"$out"; then
    echo "the failure does not name $2:2: $out"; failures=$((failures + 1))
  fi
}

expect pass board/rules/State.h       tickets/ServingTicket.h
expect pass board/View.h              controls/RoundButton2.h
expect pass tables/Picker.h           board/rules/ButtonInfo.h
expect pass app/main.cpp              report/dialog/ReportDlg.h
expect pass app/Log.cpp               platform/ProgramFolder.h
expect fail board/rules/State.h       controls/ButtonTextLine.h
expect fail board/rules/State.h       board/ButtonInfo.h
expect fail board/QuorvelDlgSession.h app/QuorvelApp.h
expect fail db/Records.h              settings/SettingsStore.h
expect fail app/Log.cpp               app/QuorvelApp.h
expect fail report/Figures.h          report/dialog/ReportDlg.h
expect fail tickets/Queue.cpp         board/rules/BoardState.h
[ "$failures" = 0 ] && echo "planted-include-test: all cases as expected"
exit "$failures"
