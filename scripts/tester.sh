#!/usr/bin/env bash
# Installs what is missing, builds Ombrelis with its tests and runs every test.
# With --sanitizers, then builds them again apart (build-sanitizers) under AddressSanitizer
# and UndefinedBehaviorSanitizer and runs every test there too.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitiseurs=0
for argument in "$@"; do
  case "$argument" in
    --sanitizers) sanitiseurs=1 ;;
    *) echo "usage: bash scripts/tester.sh [--sanitizers]" >&2; exit 2 ;;
  esac
done
bash scripts/dependances.sh

# Configures, builds and runs every test in the build folder $1 (the other arguments go to cmake).
tester() {
  local dossier=$1
  shift
  cmake -S . -B "$dossier" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRELIS_BENCH=OFF "$@" >/dev/null
  cmake --build "$dossier" -j"$(nproc)"
  (cd "$dossier" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
}

tester build-tests -DOMBRELIS_SANITIZERS=OFF
if [ "$sanitiseurs" -eq 1 ]; then
  tester build-sanitizers -DOMBRELIS_SANITIZERS=ON
fi
