#!/usr/bin/env bash
# Times runs of 1000 name cards from the bundled sample (data/name_card.lim) in standard and
# variable-data transfer mode: time per label and the size of the printer stream, side by side.
# "guests": the rows of data/guests.csv over and over (every text changes from card to card);
# "serials": its first row on every card (only the card number changes).  Usage: bash bench/batch_labels.sh [build/bin/qv620]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
qv620=${1:-$here/build/bin/qv620}
labels=${LABELS:-1000}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chmod 700 "$home"
# The sample's rows over and over, each quoted field kept whole: header, then the rows.
python3 - "$here/data/guests.csv" "$home" "$labels" <<'PY'
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
for name, pick in (("guests", lambda i: 1 + i % (len(rows) - 1)), ("serials", lambda i: 1)):
    with open(f"{sys.argv[2]}/{name}.csv", 'w', newline='', encoding='utf-8') as f:
        out = csv.writer(f, lineterminator='\r\n')
        out.writerow(rows[0])
        for i in range(int(sys.argv[3])):
            out.writerow(rows[pick(i)])
PY
printf '%-8s %-14s %7s %9s %13s %12s\n' table mode labels "ms/label" "stream bytes" "bytes/label"
for table in guests serials; do
for transfer in 0 1; do
  start=$(date +%s%N)
  "$qv620" --home "$home" print "ZAM QV-620" "$here/data/name_card.lim" --data "$home/$table.csv" \
    --set transfer=$transfer --output "$home/job$transfer.prn"
  end=$(date +%s%N)
  size=$(stat -c %s "$home/job$transfer.prn")
  name=$([ $transfer = 0 ] && echo standard || echo variable-data)
  awk -v d="$table" -v n="$name" -v l="$labels" -v t="$(( (end - start) / 1000 ))" -v s="$size" \
    'BEGIN { printf "%-8s %-14s %7d %9.2f %13d %12.0f\n", d, n, l, t / 1000 / l, s, s / l }'
done
done
