#!/usr/bin/env bash
# Several qv620 processes on one store for a bounded time (default 3 seconds): printing to the
# printers' file ports, adding and changing papers of one printer, importing paper files into the
# other. Then the store must be consistent, every add that reported success must be stored, the
# imported printer must hold the table of an import that succeeded, and no command may crash.
# usage: scripts/stress.sh [SECONDS]   (QV_BUILD_DIR: the build to use, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3}
qv="$PWD/${QV_BUILD_DIR:-build}/bin/qv620"
sample="$PWD/data/sample_label.pdf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
export QV620_HOME="$work/store"
two="ZAM QV-620"
one="ZAM QV-610"
"$qv" printer list >/dev/null

# Two paper files for the one-head printer and the listing each gives once imported.
for file in a b; do
  count=$([ "$file" = a ] && echo 3 || echo 5)
  for i in $(seq 1 "$count"); do "$qv" papers "$one" add --name "$file$i" --type 0 >/dev/null; done
  "$qv" papers "$one" export "$work/$file.ldt"
  "$qv" papers "$one" >"$work/$file.listing"
done

deadline=$(($(date +%s) + seconds))
# Runs a command of a worker; logs its exit status and fails the worker on a crash.
run() {
  local log=$1
  shift
  local status=0
  "$qv" "$@" >/dev/null 2>>"$work/$log.err" || status=$?
  echo "$status" >>"$work/$log.status"
  if [ "$status" -gt 1 ]; then
    echo "\"qv620 $*\" ended with status $status" >>"$work/crashed"
    return 1
  fi
  return "$status"
}
adder() {
  local n=0
  while [ "$(date +%s)" -lt "$deadline" ]; do
    n=$((n + 1))
    if run "add$1" papers "$two" add --name "w$1-$n" --type 0; then echo "w$1-$n" >>"$work/added"; fi
  done
}
setter() {
  while [ "$(date +%s)" -lt "$deadline" ]; do run set papers "$two" set 0 width=$((50 + RANDOM % 20)) || true; done
}
importer() {
  while [ "$(date +%s)" -lt "$deadline" ]; do
    if run "import$1" papers "$one" import "$work/$1.ldt"; then echo "$1" >"$work/imported.$1"; fi
  done
}
printer() {
  while [ "$(date +%s)" -lt "$deadline" ]; do run "print$1" print "$1" "$sample" || true; done
}

pids=()
for w in 1 2 3; do adder "$w" & pids+=($!); done
setter & pids+=($!)
importer a & pids+=($!)
importer b & pids+=($!)
printer "$two" & pids+=($!)
printer "$one" & pids+=($!)
failed=0
fail() {
  echo "stress: $*" >&2
  failed=1
}
for pid in "${pids[@]}"; do wait "$pid" || fail "a worker failed"; done
[ ! -f "$work/crashed" ] || fail "$(cat "$work/crashed")"
integrity() {
  if command -v sqlite3 >/dev/null; then
    sqlite3 "$1" 'PRAGMA integrity_check'
  else
    python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("PRAGMA integrity_check").fetchone()[0])' "$1"
  fi
}
[ "$(integrity "$QV620_HOME/spooler.db")" = ok ] || fail "the store is damaged"
listed="$work/listed"
"$qv" papers "$two" | cut -f3 >"$listed"
adds=0
if [ -f "$work/added" ]; then
  adds=$(wc -l <"$work/added")
  while read -r name; do
    [ "$(grep -cx "$name" "$listed")" = 1 ] || fail "paper $name was added but is not stored once"
  done <"$work/added"
fi
[ "$(wc -l <"$listed")" = $((13 + adds)) ] || fail "$(wc -l <"$listed") papers stored, 13 and $adds added"
"$qv" papers "$one" >"$work/one.listing"
matched=0
for file in a b; do
  if [ -f "$work/imported.$file" ] && cmp -s "$work/one.listing" "$work/$file.listing"; then matched=1; fi
done
[ "$matched" = 1 ] || fail "$one holds no table that was imported"
for port in QV620.prn QV610.prn; do
  if [ -f "$QV620_HOME/output/$port" ]; then
    "$qv" decode "$QV620_HOME/output/$port" >/dev/null || fail "the job in $port does not decode"
  fi
done
refused=$(cat "$work"/*.status | grep -cvx 0 || true)
echo "stress: $(cat "$work"/*.status | wc -l) commands in ${seconds}s, $adds papers added, $refused refused"
if [ "$failed" != 0 ]; then
  cat "$work"/*.err >&2 2>/dev/null || true
  exit 1
fi
