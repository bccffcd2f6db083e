#!/bin/sh
# Builds everything and runs every test: the one configuration that CI builds too. BUILD_DIR and
# CMAKE_ARGS select others.
#
# The configuration: clang, AddressSanitizer + UndefinedBehaviorSanitizer, the fuzzer's coverage
# hooks (so the same build runs the fuzz targets), light optimisation with line tables, warnings as
# errors, and every file compiled on its own with nothing precompiled, so a file that does not include
# every header it uses fails here as it would anywhere.
set -e
cd "$(dirname "$0")/.."
tools/install_deps.sh
# clang unless CC and CXX name another compiler (CC=gcc CXX=g++ with CMAKE_ARGS that turn the
# fuzzer off works too); a build folder keeps the compiler it was first configured with.
export CC="${CC:-clang}" CXX="${CXX:-clang++}"
BUILD_DIR=${BUILD_DIR:-build-tests}
CMAKE_ARGS=${CMAKE_ARGS-"-DCMAKE_BUILD_TYPE=CI -DOMBRATH_SANITIZE=ON -DOMBRATH_FUZZ=ON -DOMBRATH_BENCH=OFF -DOMBRATH_WERROR=ON"}
# The tests hold freed memory back from reuse for 64 MiB instead of 256 and keep freed pages
# mapped: a use after free within a case is still caught, at about a fifth less processor time.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=64:allocator_release_to_os_interval_ms=-1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/.ci/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

now() { date +%s; }
t0=$(now)
# shellcheck disable=SC2086
cmake -S . -B "$BUILD_DIR" -G Ninja $CMAKE_ARGS
cmake --build "$BUILD_DIR"
t1=$(now)
echo "run_tests: build $((t1 - t0)) s"
# Each test program is one ctest entry that runs all its cases in one process in a shuffled order;
# it prints the seed, which replays that order. The timeout only catches a hang.
cd "$BUILD_DIR"
status=0
ctest --output-on-failure --timeout 1800 -j "$(nproc)" || status=$?
echo "run_tests: tests $(($(now) - t1)) s"
exit $status
