#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60) from its seed
# corpus; new inputs go to build-fuzz/corpus/NAME, crashes to build-fuzz/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (scripts/setup.sh installs it)"; exit 2; }
cmake --preset fuzz >/dev/null
# The targets this configuration has (some need parts the fuzz build leaves out, such as Qt Gui).
targets=$(cmake --build --preset fuzz --target help | grep -oE '^fuzz_[a-z_]+:' | sed 's/^fuzz_//; s/:$//' | sort -u)
[ -n "$targets" ] || { echo "fuzz.sh: no fuzz targets configured"; exit 1; }
cmake --build --preset fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target $(printf 'fuzz_%s ' $targets)
out=$PWD/build-fuzz
for name in $targets; do
  mkdir -p "$out/corpus/$name"
  dict=()
  [ -f "$out/fuzz/$name.dict" ] && dict=(-dict="$out/fuzz/$name.dict")
  # A target's own libFuzzer flags, one a line, in fuzz/NAME.options ("#" starts a comment).
  [ -f "fuzz/$name.options" ] && dict+=($(sed 's/#.*//' "fuzz/$name.options"))
  echo "fuzz.sh: $name for ${seconds}s"
  (cd "$out" && ./fuzz/fuzz_"$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 "${dict[@]}" \
    -artifact_prefix="$name-" "corpus/$name" "$OLDPWD/fuzz/corpus/$name")
done
