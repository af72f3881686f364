#!/usr/bin/env bash
# Configures (once) and builds the program and its tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=${SALDOS_WERROR:-OFF}
if [[ ! -f build/build.ninja ]] || ! grep -q "SALDOS_WERROR:BOOL=$werror" build/CMakeCache.txt 2>/dev/null; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALDOS_WERROR="$werror" >/dev/null
fi
cmake --build build -j"${SALDOS_JOBS:-$(nproc)}" "$@"
