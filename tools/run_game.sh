#!/bin/sh
# Builds the game and starts it from the assembled program folder.
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh
# clang, as in CI, unless CC and CXX name another compiler (CC=gcc CXX=g++ works
# too); a build folder keeps the compiler it was first configured with.
export CC="${CC:-clang}" CXX="${CXX:-clang++}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRATH_BENCH=OFF -DOMBRATH_PCH=ON
cmake --build build --target ombrath
cd build/game && exec ./ombrath "$@"
