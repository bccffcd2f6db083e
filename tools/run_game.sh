#!/bin/sh
# Builds the game and starts it from the assembled program folder.
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRATH_BENCH=OFF
cmake --build build --target ombrath
cd build/game && exec ./ombrath "$@"
