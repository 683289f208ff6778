#!/usr/bin/env bash
# Installs what is missing, builds Lumora (Release) and starts it.
# Usage: ./run.sh [project file]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_TESTS=OFF >/dev/null
cmake --build build
exec ./build/lumora "$@"
