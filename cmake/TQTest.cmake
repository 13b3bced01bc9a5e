# tq_test_environment(<test>... [X11] [ENV VAR=VALUE...])
# Gives tests the environment every test of this build runs with (the
# sanitizer options of CompilerSettings.cmake) plus any extra VAR=VALUE
# entries after ENV. Use it for tests added with a plain add_test. X11 marks
# tests whose programs draw on an X display: there Mesa loads a GL driver
# built without frame pointers and unloads it before the leak check, so the
# leak it keeps is only traced back to the libraries its suppression names
# (cmake/sanitizers/lsan.supp) when allocations are unwound in full.
function(tq_test_environment)
  cmake_parse_arguments(ARG "X11" "" "ENV" ${ARGN})
  set(env ${ARG_ENV} ${TQ_SANITIZER_TEST_ENV})
  if(ARG_X11)
    list(TRANSFORM env REPLACE "^(ASAN_OPTIONS=.*)$" "\\1:fast_unwind_on_malloc=0")
  endif()
  if(env AND ARG_UNPARSED_ARGUMENTS)
    set_tests_properties(${ARG_UNPARSED_ARGUMENTS} PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()

# tq_test_computes(<test>... [CORES <n>])
# Marks tests that keep a core busy while they run (benchmarks, parsers and
# calculators over large inputs, several threads racing, views rendered in
# software) rather than waiting on simulators, windows and answers, as most
# tests do. The test command runs several tests per core (TQ_SLOTS_PER_CORE
# of ctest's parallel slots a core, scripts/test.sh): each of these takes a
# core's share of the slots times <n> (default 1), so the computing tests
# never pile up on a few cores, however many waiting tests run beside them.
# They are labelled "computes" (ctest -L computes). With the default of one
# slot a core (a plain build folder) they run as any other test.
set(TQ_SLOTS_PER_CORE 1 CACHE STRING "ctest parallel slots a core stands for (scripts/test.sh sets it)")
function(tq_test_computes)
  cmake_parse_arguments(ARG "" "CORES" "" ${ARGN})
  if(NOT ARG_CORES)
    set(ARG_CORES 1)
  endif()
  math(EXPR slots "${ARG_CORES} * ${TQ_SLOTS_PER_CORE}")
  set_tests_properties(${ARG_UNPARSED_ARGUMENTS} PROPERTIES PROCESSORS ${slots})
  set_property(TEST ${ARG_UNPARSED_ARGUMENTS} APPEND PROPERTY LABELS computes)
endfunction()

# tq_test_takes(<test> <seconds>)
# A long test's time on 2 cores with the other tests beside it. ctest starts
# the tests of the highest cost first: a long test started late would hold
# up the end of the whole run. A build folder that ran the suite before
# orders by the times it measured; a fresh one (CI's clone) by these, so
# every test that takes some 40 s or more there gives its time.
function(tq_test_takes test seconds)
  set_tests_properties(${test} PROPERTIES COST ${seconds})
endfunction()

# tq_add_gtest(<name> SOURCES ... [LIBS ...] [QT] [NODEVICE] [GUI] [COMPUTES <pattern>...])
# One GoogleTest program per subsystem folder. QT marks programs that need
# the offscreen platform plugin. NODEVICE links only the device-free part of
# the test support. GUI programs get the GUI test support's main (an
# offscreen QApplication with the program's font), its helpers and the
# program's resources instead of GoogleTest's main; they imply QT and
# NODEVICE. Their LIBS name the widget library they test (static archive or
# shared library). A GUI program loads the control and model libraries,
# which read and write preference files as they load, so it is not started
# for test discovery (that would run it with the real HOME): it is one ctest
# test, run with HOME in the build tree. COMPUTES gives regular expressions
# of the discovered tests ("Suite.Case") that keep a core busy
# (tq_test_computes); a GUI program is marked as a whole with
# tq_test_computes(<name>).
function(tq_add_gtest name)
  cmake_parse_arguments(ARG "QT;NODEVICE;GUI" "" "SOURCES;LIBS;COMPUTES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(support tq_test_support)
  if(ARG_NODEVICE OR ARG_GUI)
    set(support tq_test_support_base)
  endif()
  if(ARG_GUI)
    set(ARG_QT ON)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    # The support's archive comes first so the libraries after it resolve it.
    target_link_libraries(${name} PRIVATE tq_gui_test_support ${ARG_LIBS} TQResources ${support}
      GTest::gtest GTest::gmock)
    set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}_home)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    tq_test_environment(${name}
      ENV "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "QT_QPA_PLATFORM=offscreen" "LANG=C.UTF-8" "LC_ALL=")
    return()
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${support} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  # The discovered tests get their environment from a script included after
  # the discovery's own: passed through the discovery, a list of several
  # variables would be split into separate property names.
  set(env ${TQ_SANITIZER_TEST_ENV})
  if(ARG_QT)
    list(PREPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set(content "")
  if(env)
    string(APPEND content
      "if(DEFINED ${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${env}]==])\n"
      "endif()\n")
  endif()
  if(ARG_COMPUTES)
    list(JOIN ARG_COMPUTES "|" pattern)
    string(APPEND content
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  if(test MATCHES [==[^(${pattern})$]==])\n"
      "    set_tests_properties(\${test} PROPERTIES PROCESSORS ${TQ_SLOTS_PER_CORE} LABELS computes)\n"
      "  endif()\n"
      "endforeach()\n")
  endif()
  if(content)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(WRITE ${script} "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# tq_add_fuzz_target(<name> SOURCES ... [LIBS ...] [INCLUDES ...] [DEFINITIONS ...])
# A parser's fuzz entry point (LLVMFuzzerTestOneInput). It always builds as a
# replay program that runs every file of tests/fuzz/<name>/ through the entry
# point under ctest; in a fuzzing build (-DTQ_FUZZ=ON, clang) the libFuzzer
# program fuzz_<name> is built beside it from the same sources, include
# folders and definitions (scripts/fuzz.sh runs them). Both drop the
# consistency-check reports (tests/fuzz/QuietChecks.cpp).
function(tq_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES;DEFINITIONS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/${name})
  # Every fuzz program drops the consistency-check reports its inputs trip.
  list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/fuzz/QuietChecks.cpp)
  list(APPEND ARG_LIBS TQCommon)
  add_executable(fuzz_replay_${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp)
  set(programs fuzz_replay_${name})
  add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay_${name} ${corpus})
  set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 120)
  tq_test_environment(fuzz_replay.${name})
  if(TQ_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND programs fuzz_${name})
  endif()
  foreach(program ${programs})
    target_link_libraries(${program} PRIVATE ${ARG_LIBS})
    if(ARG_INCLUDES)
      target_include_directories(${program} PRIVATE ${ARG_INCLUDES})
    endif()
    if(ARG_DEFINITIONS)
      target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS})
    endif()
  endforeach()
endfunction()
