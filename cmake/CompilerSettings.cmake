# Warnings and floating-point rules for every target of the project.
# Several calculations fix single versus double precision step by step, so
# contraction into fused multiply-add and fast-math are off everywhere.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)

# Line tables are all the debugging information the builds here use: file
# and line in backtraces, debuggers' stepping and sanitizer reports. Full
# information triples the size of a build folder (every static library is
# linked into a few hundred test programs) and adds a third to compile time.
# TQ_FULL_DEBUG_INFO=ON keeps the compiler's -g.
option(TQ_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds (-g rather than -g1)" OFF)
if(NOT TQ_FULL_DEBUG_INFO)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_RELWITHDEBINFO
      "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
  endforeach()
endif()

if(TQ_SANITIZE AND TQ_TSAN)
  message(FATAL_ERROR "TQ_SANITIZE and TQ_TSAN cannot be combined")
endif()
if(TQ_FUZZ AND (TQ_SANITIZE OR TQ_TSAN))
  message(FATAL_ERROR "TQ_FUZZ brings its own sanitizers: leave TQ_SANITIZE and TQ_TSAN off")
endif()
if(TQ_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TQ_FUZZ needs clang (CC=clang CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
endif()
# A sanitizer report must fail the test that provoked it, so nothing
# recovers: the first report ends the program with a non-zero status.
# GCC's "undefined" leaves out float-to-integer conversions that do not fit
# (a clock or rate read from a file, multiplied out), so they are named.
if(TQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
if(TQ_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# The fuzzing build: every unit carries the coverage counters libFuzzer
# steers by (fuzzer-no-link) and both checkers; only the fuzz programs link
# the fuzzer itself (TQTest.cmake). A report is a finding, so nothing
# recovers here either.
if(TQ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# In a sanitizer build a library preloaded into a program (the test probe)
# must come after the sanitizer's run-time: TQ_PRELOAD_FIRST names it (empty
# in other builds), for the tests and benchmarks that preload the probe.
set(TQ_PRELOAD_FIRST "")
if(TQ_SANITIZE OR TQ_TSAN)
  if(TQ_SANITIZE)
    set(runtime libasan.so)
  else()
    set(runtime libtsan.so)
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE TQ_PRELOAD_FIRST OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(TQ_PRELOAD_FIRST ${TQ_PRELOAD_FIRST} REALPATH)
  unset(runtime)
endif()

# Run-time options every test of a sanitizer build gets (see TQTest.cmake):
# a report ends the test with a failure, and reports from outside libraries
# are filtered by the suppression files beside this one.
set(TQ_SANITIZER_DIR ${CMAKE_CURRENT_LIST_DIR}/sanitizers)
set(TQ_SANITIZER_TEST_ENV "")
if(TQ_SANITIZE OR TQ_FUZZ)
  set(TQ_SANITIZER_TEST_ENV
    "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${TQ_SANITIZER_DIR}/lsan.supp:print_suppressions=0")
endif()
if(TQ_TSAN)
  set(TQ_SANITIZER_TEST_ENV
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${TQ_SANITIZER_DIR}/tsan.supp:print_suppressions=0")
endif()
