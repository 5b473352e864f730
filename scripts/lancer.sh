#!/usr/bin/env bash
# Installs what is missing, builds Ombrelis and starts it on the user's display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/dependances.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target ombrelis
exec ./build/src/ombrelis
