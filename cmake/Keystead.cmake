# Helpers shared by every folder's CMakeLists.txt.
#
#   ks_library(<target> [SHARED] [FLAT] [DEPS <targets>...] [EXCLUDE <files>...])
#       one library from every .cpp of the calling folder and its subfolders
#       (with FLAT: of the folder alone, when its subfolders are libraries of
#       their own), except tests/, fuzz/ and bench/ and the files named after
#       EXCLUDE (relative to the folder, e.g. a program's entry point).
#       Headers are included by their path from the repository root
#       ("BaseLib/KZMemChunk.h"); which folder may include which is the
#       layer order, checked by scripts/check-layers.py.
#   ks_tests(<target> [DEPS <targets>...])
#       the folder's one test program <target>_tests from tests/*.cpp,
#       registered with CTest; it runs with tests/ as its working folder
#       so fixtures can be found by relative path.
#   ks_fuzzer(<name> <source> [DEPS <targets>...])
#       a libFuzzer target, built only with KS_FUZZ; its seed corpus is
#       fuzz/corpus/<name>/ beside the source.

function(ks_library target)
  cmake_parse_arguments(ARG "SHARED;FLAT" "" "DEPS;EXCLUDE" ${ARGN})
  if(ARG_FLAT)
    file(GLOB sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  list(FILTER sources EXCLUDE REGEX "/(tests|fuzz|bench)/")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(ARG_SHARED)
    add_library(${target} SHARED ${sources})
    set_target_properties(${target} PROPERTIES
      CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      LIBRARY_OUTPUT_DIRECTORY ${KS_GAME_DIR})
  elseif(sources)
    add_library(${target} STATIC ${sources})
  else()
    add_library(${target} INTERFACE)
  endif()
  if(sources)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(ks_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target}_tests ${sources} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  # What passing tests write on standard error lands in this file.
  target_compile_definitions(${target}_tests PRIVATE
    KS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KS_GAME_DIR="${KS_GAME_DIR}"
    KS_TEST_TRACE_FILE="${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.trace.txt")
  add_test(NAME ${target} COMMAND ${target}_tests --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
endfunction()

function(ks_fuzzer name source)
  if(NOT KS_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY KS_FUZZ_TARGETS fuzz_${name})
  set_property(GLOBAL APPEND PROPERTY KS_FUZZERS "${name}|$<TARGET_FILE:fuzz_${name}>|${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}")
endfunction()

# Writes build/fuzzers.txt: one "name|binary|corpus" line per fuzz target,
# read by scripts/fuzz.sh, and the target `fuzzers` that builds them all.
function(ks_write_fuzzer_list)
  add_custom_target(fuzzers)
  get_property(targets GLOBAL PROPERTY KS_FUZZ_TARGETS)
  if(targets)
    add_dependencies(fuzzers ${targets})
  endif()
  get_property(list GLOBAL PROPERTY KS_FUZZERS)
  string(REPLACE ";" "\n" text "${list}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${text}\n")
endfunction()

#   ks_bench(<name> <sources...> [DEPS <targets>...])
#       a Google Benchmark program bench/<name>_bench, built unless
#       KS_BENCH is off; `make bench` runs every one of them.
function(ks_bench name)
  if(NOT KS_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name}_bench ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name}_bench PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name}_bench PRIVATE
    KS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KS_GAME_DIR="${KS_GAME_DIR}")
  set_target_properties(${name}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt,
# in name order, so that independent parts of one folder stay in files of
# their own.
function(ks_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
