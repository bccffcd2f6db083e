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
  target_link_libraries(test_${folder} PRIVATE ${ARGN} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(test_${folder} PRIVATE ${OMBRATH_TEST_OPTIONS})
  ombrath_precompile(test_${folder} <gtest/gtest.h>)
  ombrath_shard_tests(test_${folder} "${sources}")
endfunction()

# Registers a test program as a few ctest entries, each running a slice of its cases in one
# process (googletest's own sharding), about OMBRATH_TEST_CASES_PER_SHARD cases a slice counted
# from the TEST macros of its sources. One process per case spent most of a sanitized run
# starting processes; the cases leave global state as they found it, so they share a process.
# A failing slice prints only its failures (--gtest_brief); run the program with --gtest_filter
# to look at one case.
set(OMBRATH_TEST_CASES_PER_SHARD 60 CACHE STRING "Test cases that one ctest entry runs")
function(ombrath_shard_tests target sources)
  set(cases 0)
  foreach(src IN LISTS sources)
    file(STRINGS ${src} found REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH found n)
    math(EXPR cases "${cases} + ${n}")
  endforeach()
  math(EXPR shards "(${cases} + ${OMBRATH_TEST_CASES_PER_SHARD} - 1) / ${OMBRATH_TEST_CASES_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${target}/${i} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target}/${i} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()

