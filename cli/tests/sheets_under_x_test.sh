#!/usr/bin/env bash
# qv620 properties, properties --device and print --dialog as a user meets them: the real
# program on a virtual X display with a window manager, driven by keys.
#   sheets_under_x_test.sh QV620 SAMPLE-PICTURE
set -euo pipefail
qv620=$1
picture=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QV620_HOME="$scratch/store" XDG_RUNTIME_DIR="$scratch"
unset QT_QPA_PLATFORM
fail() { echo "FAIL: $*" >&2; exit 1; }
setting() { "$qv620" settings "ZAM QV-620" | sed -n "s/^$1 //p"; }

# Runs a qv620 command on the display, presses keys in its first window once it is up, and
# prints the command's exit status ("none" when no window with that title came up). The
# printer's printing preferences are titled "<printer> 印刷設定", its own and a job's sheet
# "<printer>のプロパティ".
under_x() {
  local title=$1 keys=$2
  shift 2
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    title=$1; keys=$2; shift 2
    openbox >/dev/null 2>&1 &
    "$@" >/dev/null 2>&1 & pid=$!
    window=$(timeout 20 xdotool search --sync --name "^$title\$" | head -1)
    [ -n "$window" ] || { kill $pid; echo none; exit 0; }
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.5  # the window manager hands the focus over after mapping
    xdotool key --delay 80 $keys
    status=0; wait $pid || status=$?
    echo $status' under_x "$title" "$keys" "$@"
}

"$qv620" settings "ZAM QV-620" >/dev/null
[ "$(setting dmCopies)" = 1 ] || fail "the fresh printer does not print one copy"

# Cancel (Escape) changes nothing and ends with status 1.
[ "$(under_x "ZAM QV-620 印刷設定" "alt+c ctrl+a 7 Escape" "$qv620" properties "ZAM QV-620")" = 1 ] || fail "cancel is not status 1"
[ "$(setting dmCopies)" = 1 ] || fail "cancel changed the copies"

# OK (Return) stores what the pages show as the printer's defaults: the next paper, 3 copies
# and, two pages on (Ctrl+Tab), the draw type "指定色 + その他の色"; printing uses them.
[ "$(under_x "ZAM QV-620 印刷設定" "Down alt+c ctrl+a 3 ctrl+Tab ctrl+Tab Down Down Down Down Return" \
      "$qv620" properties "ZAM QV-620")" = 0 ] || fail "OK is not status 0"
[ "$(setting dmPaperSize)" = 258 ] || fail "OK did not store the second paper"
[ "$(setting dmCopies)" = 3 ] || fail "OK did not store 3 copies"
[ "$(setting draw_type)" = 8 ] || fail "OK did not store draw type 8"
"$qv620" print "ZAM QV-620" "$picture" --output "$scratch/defaults.prn" >/dev/null
"$qv620" decode "$scratch/defaults.prn" | grep -q " copies=3 " || fail "the defaults did not print 3 copies"

# The printer's properties start the paper settings tool through its launcher, the printer's
# name in one quoted argument.
mkdir -p "$scratch/bin"
cat >"$scratch/bin/qv620pap" <<'TOOL'
#!/bin/sh
printf '%s|%s|%s\n' "$#" "$1" "$(basename "$PWD")" > "$QV620_HOME/tool-started"
TOOL
chmod +x "$scratch/bin/qv620pap"
[ "$(QV620_BINDIR="$scratch/bin" under_x "ZAM QV-620のプロパティ" "space Escape" "$qv620" properties "ZAM QV-620" --device)" = 0 ] ||
  fail "the device sheet did not close normally"
for _ in $(seq 200); do [ -s "$QV620_HOME/tool-started" ] && break; sleep 0.1; done
[ "$(cat "$QV620_HOME/tool-started" 2>/dev/null)" = '1|"/PZAM QV-620"|3' ] ||
  fail "the tool started as: $(cat "$QV620_HOME/tool-started" 2>/dev/null)"

# print --dialog: Cancel prints nothing, OK prints with the settings shown.
[ "$(under_x "ZAM QV-620のプロパティ" "Escape" "$qv620" print "ZAM QV-620" "$picture" --dialog --output "$scratch/cancelled.prn")" = 1 ] ||
  fail "print --dialog cancelled is not status 1"
[ ! -e "$scratch/cancelled.prn" ] || fail "print --dialog printed after cancel"
[ "$(under_x "ZAM QV-620のプロパティ" "alt+c ctrl+a 2 Return" "$qv620" print "ZAM QV-620" "$picture" --dialog --output "$scratch/job.prn")" = 0 ] ||
  fail "print --dialog with OK is not status 0"
"$qv620" decode "$scratch/job.prn" | grep -q " copies=2 " ||
  fail "the job was not printed with 2 copies: $("$qv620" decode "$scratch/job.prn" | grep -i cop | head -3)"
echo "ok"
