#!/usr/bin/env bash
# cmake --install into a scratch prefix, then the installed programs on their own: their
# libraries and data come from the prefix, and a fresh store prints a sample there.
#   install_test.sh BUILD-DIR BINDIR LIBDIR DATADIR   (the folders relative to the prefix)
set -euo pipefail
build=$(cd "$1" && pwd)
bindir=$2 libdir=$3 datadir=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

share=$prefix/$datadir/qv620
for file in "$bindir/qv620" "$bindir/qv620pap" lib/cups/filter/rastertoqv620 \
  "$libdir/libqv620platform.so" "$libdir/libqv620graphics.so" "$libdir/libqv620eng.so" "$libdir/libqv620ui.so" \
  "$libdir/libqv620sheets.so" "$libdir/libqv620uiwidgets.so" \
  "$datadir/qv620/QV620.PPD" "$datadir/qv620/QV610.PPD" "$datadir/qv620/QV620.chm/html/help_page_docset.htm" \
  "$datadir/qv620/QV620PAP.chm/index.html" "$datadir/qv620/QV620PAP.EXE" "$datadir/qv620/samples/sample_label.pdf" \
  "$datadir/qv620/samples/name_card.lim" "$datadir/qv620/samples/guests.csv" \
  "$datadir/applications/qv620pap.desktop" "$datadir/icons/hicolor/scalable/apps/qv620pap.svg" \
  "$datadir/mime/packages/qv620-label-image.xml"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$share/QV620PAP.EXE" ] || fail "the tool's launcher is not executable"
grep -qF -- "-$prefix/$bindir}/qv620pap" "$share/QV620PAP.EXE" ||
  fail "the tool's launcher does not start the installed qv620pap: $(grep program= "$share/QV620PAP.EXE")"
grep -qxF "Exec=\"$prefix/$bindir/qv620pap\" %f" "$prefix/$datadir/applications/qv620pap.desktop" ||
  fail "the desktop entry does not start the installed qv620pap"
! grep -rlF "$build" "$prefix/$datadir" || fail "installed data names the build folder"
# Test stand-ins stay in the build.
[ -z "$(find "$prefix" -path '*fake*')" ] || fail "a test stand-in is installed: $(find "$prefix" -path '*fake*')"

# Every program and library finds the project's libraries in the prefix, never in the build.
for elf in "$prefix/$bindir"/* "$prefix/$libdir"/*.so "$prefix/lib/cups/filter/rastertoqv620"; do
  ! readelf -d "$elf" | grep -E 'R(UN)?PATH' | grep -qF "$build" || fail "$elf looks for libraries in the build folder"
  linked=$(env -u LD_LIBRARY_PATH ldd "$elf")
  ! grep -q "not found" <<<"$linked" || fail "$elf: $(grep 'not found' <<<"$linked")"
  while read -r library; do
    [ "$(dirname "$(realpath "$library")")" = "$(realpath "$prefix/$libdir")" ] || fail "$elf loads $library"
  done < <(sed -n 's/.*libqv620[a-z]*\.so => \([^ ]*\).*/\1/p' <<<"$linked")
done

# The installed programs on their own, with a store they make afresh.
unset QV620_HOME QV620_LIBDIR QV620_DATADIR QV620_BINDIR XDG_DATA_HOME LD_LIBRARY_PATH
export HOME=$scratch/home
qv620=$prefix/$bindir/qv620
version=$("$qv620" --version) || fail "qv620 --version"
[[ $version == "qv620 "[0-9]* ]] || fail "qv620 --version said: $version"
store=$scratch/store
"$qv620" --home "$store" print "ZAM QV-620" "$share/samples/sample_label.pdf" --output "$scratch/job.prn" ||
  fail "printing from the installed tree"
decoded=$("$qv620" decode "$scratch/job.prn") || fail "the installed tree's job does not decode"
grep -q "^page 1: 1 copy, " <<<"$decoded" || fail "the job holds no page: $(tail -3 <<<"$decoded")"
# The new store's driver folder was filled from the installed data.
cmp -s "$share/QV620PAP.EXE" "$store/drivers/3/QV620PAP.EXE" || fail "the store's tool launcher is not the installed one"
cmp -s "$share/QV620.PPD" "$store/drivers/3/QV620.PPD" || fail "the store's QV620.PPD is not the installed one"
[ -f "$store/drivers/3/QV620.chm/html/help_page_docset.htm" ] || fail "the store has no help pages"
# The filter starts (its libraries load) and answers a wrong call with its usage.
status=0
"$prefix/lib/cups/filter/rastertoqv620" 2>"$scratch/filter.err" || status=$?
[ "$status" = 1 ] && grep -q "^Usage: " "$scratch/filter.err" || fail "rastertoqv620: status $status, $(cat "$scratch/filter.err")"
echo "installed and printed from $prefix"
