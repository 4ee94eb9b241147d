#!/usr/bin/env bash
# One command for players: installs what is missing to build and run the game,
# builds it in build-play/ and starts it. Every option the build relies on is
# set here, so a folder configured before by anything else builds the same.
# Arguments go to the game. CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs
# (all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DVALDRIN_TESTS=OFF -DVALDRIN_BENCHMARKS=OFF \
    -DVALDRIN_WERROR=OFF -DVALDRIN_SANITIZE=OFF -DVALDRIN_GAME_ONLY=OFF -DVALDRIN_FUZZ=OFF
cmake --build build-play -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec build-play/game/valdrin "$@"
