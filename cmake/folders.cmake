# The standard headers most sources include, compiled once per target.
set(OMBRATH_PCH_HEADERS <algorithm> <cstddef> <cstdint> <cstdlib> <cstring> <filesystem>
    <functional> <map> <memory> <optional> <string> <string_view> <utility> <vector>)

# Precompiles the common standard headers (and any others given) for a target.
function(ombrath_precompile target)
  if(OMBRATH_PCH)
    target_precompile_headers(${target} PRIVATE ${OMBRATH_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# One static library per subsystem folder; its sources are the folder's .cpp files.
# An empty folder still yields a library, so later folders can link to it.
function(ombrath_folder_lib name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  ombrath_precompile(${name})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One test program per folder under tests/, linked with the library of that folder.
function(ombrath_folder_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE ${ARGN} test_guard test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(test_${folder} PRIVATE ${OMBRATH_TEST_OPTIONS})
  ombrath_precompile(test_${folder} <gtest/gtest.h>)
  ombrath_register_tests(test_${folder} "${OMBRATH_TEST_SHARDS_${folder}}")
endfunction()

# Registers a test program as ctest entries that each run their cases in one process in a shuffled
# order (a new seed each run, printed at the start so a failure can be replayed with
# --gtest_shuffle --gtest_random_seed=N). Every case must leave shared state as it found it; the
# state guard linked into each program fails the case that does not. Only failures are printed.
# With a shard count above 1 (OMBRATH_TEST_SHARDS_<folder>), the program's cases are split into
# that many entries, test_<folder>_<i>of<n>, so that ctest -j spreads a long program over the cores
# and no entry comes near the timeout on a busy machine; each entry runs with GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX set, which the program prints beside its seed.
function(ombrath_register_tests target shards)
  if(NOT shards OR shards LESS 2)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 --gtest_shuffle)
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    add_test(NAME ${target}_${n}of${shards} COMMAND ${target} --gtest_brief=1 --gtest_shuffle)
    set_tests_properties(${target}_${n}of${shards} PROPERTIES
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
