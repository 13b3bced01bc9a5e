# tq_add_gtest(<name> SOURCES ... [LIBS ...] [QT] [NODEVICE])
# One GoogleTest program per subsystem folder. QT marks programs that need
# the offscreen platform plugin. NODEVICE links only the device-free part of
# the test support.
function(tq_add_gtest name)
  cmake_parse_arguments(ARG "QT;NODEVICE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(support tq_test_support)
  if(ARG_NODEVICE)
    set(support tq_test_support_base)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${support} GTest::gtest GTest::gmock GTest::gtest_main)
  set(props "")
  if(ARG_QT)
    set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${props})
endfunction()

# tq_add_fuzz_target(<name> SOURCES ... [LIBS ...])
# A parser's fuzz entry point (LLVMFuzzerTestOneInput). It always builds as a
# replay program that runs every file of tests/fuzz/<name>/ through the entry
# point under ctest; with clang and libFuzzer a real fuzzer is built beside it.
function(tq_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/${name})
  add_executable(fuzz_replay_${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp)
  target_link_libraries(fuzz_replay_${name} PRIVATE ${ARG_LIBS})
  add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay_${name} ${corpus})
  set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 120)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND TQ_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()
