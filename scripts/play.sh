#!/usr/bin/env bash
# One command for players: installs what is missing, builds, starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVALDRIN_TESTS=OFF -DVALDRIN_BENCHMARKS=OFF
cmake --build build -j "$(nproc)"
exec build/game/valdrin
