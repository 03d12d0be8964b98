#!/usr/bin/env bash
# Sets up, builds (release) and runs the main job against a store in build/demo-store: lists the printers,
# then shows the papers and the default job settings of the default printer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
mkdir -p build/demo
export QV620_HOME="$PWD/build/demo-store"
qv=build-release/bin/qv620
echo "== printers (* marks the default)"
"$qv" printer list
printer=$("$qv" printer list | awk -F'\t' '/^\* / { sub(/^\* /, "", $1); print $1; exit }')
if [ -z "$printer" ]; then
  printer="ZAM QV-620"
fi
echo "== papers of $printer"
"$qv" papers "$printer"
echo "== default job settings of $printer"
"$qv" settings "$printer"
echo "== main job: a sample label printed on $printer, with pictures of what the heads print"
port=$("$qv" printer list | awk -F'\t' -v p="$printer" '{ n = $1; sub(/^[* ] /, "", n) } n == p { print $3; exit }')
"$qv" print "$printer" data/sample_label.pdf --preview build/demo/sample-label.png
if [ "${port#file:}" != "$port" ]; then
  "$qv" decode "${port#file:}" --png build/demo/sample-label
  echo "job: ${port#file:}; pictures: build/demo/sample-label.png and build/demo/sample-label-p1-*.png"
fi
