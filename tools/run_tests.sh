#!/bin/sh
# Builds everything and runs every test. BUILD_DIR and CMAKE_ARGS select other configurations.
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh
# clang, as in CI, unless CC and CXX name another compiler (CC=gcc CXX=g++ works
# too); a build folder keeps the compiler it was first configured with.
export CC="${CC:-clang}" CXX="${CXX:-clang++}"
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $CMAKE_ARGS
cmake --build "$BUILD_DIR"
# Each ctest entry runs a slice of a test program's cases; the timeout only catches a hang.
cd "$BUILD_DIR" && ctest --output-on-failure --timeout 1800 -j "$(nproc)"
