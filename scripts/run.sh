#!/usr/bin/env bash
# Sets up, builds and runs the main job against a store in build/demo-store.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
export QV620_HOME="$PWD/build/demo-store"
qv=build/bin/qv620
"$qv" printer list
"$qv" papers "ZAM QV-620"
"$qv" settings "ZAM QV-620"
