# Tests on a virtual X display: one Xvfb for the whole ctest run, started by
# a setup test on a free display and stopped by a cleanup test. A program
# added with tq_add_xvfb_gtest runs on that display with platform xcb.
# Every folder that includes this file gets the two paths; the fixture
# itself is added once.
set(TQ_XVFB_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/xvfb_fixture.sh)
set(TQ_XVFB_STATE ${CMAKE_BINARY_DIR}/xvfb_fixture.state)
include_guard(GLOBAL)

add_test(NAME xvfb_start COMMAND ${TQ_XVFB_SCRIPT} start ${TQ_XVFB_STATE})
add_test(NAME xvfb_stop COMMAND ${TQ_XVFB_SCRIPT} stop ${TQ_XVFB_STATE})
set_tests_properties(xvfb_start PROPERTIES FIXTURES_SETUP xvfb TIMEOUT 30)
set_tests_properties(xvfb_stop PROPERTIES FIXTURES_CLEANUP xvfb TIMEOUT 30)

# tq_add_xvfb_gtest(<name> [GL] [OWN_DISPLAY] SOURCES ... LIBS ...): a GUI
# test program (the GUI test support's main, its helpers and the resources,
# as tq_add_gtest(... GUI) links it) run as one ctest test on the display.
# Programs that only show widgets get the X11 environment of
# tq_test_environment; GL marks programs that draw with OpenGL, which Mesa
# renders in software: unwinding each of its allocations in full would take
# minutes, and their driver stays loaded to the leak check. OWN_DISPLAY
# gives the program a display of its own (a fixture named <name>_display):
# for tests that read the screen's pixels or move the pointer, which the
# windows of programs running beside them on the shared display would
# cover or move.
# tq_add_own_display(<name> [SCREEN <W>x<H>]): a display of its own for the
# test <name>, a fixture named <name>_display whose Xvfb is recorded in
# <build>/<name>_display.state; that path is set in <name>_DISPLAY_STATE.
# Its screen is 1024x768 pixels unless SCREEN gives another size.
function(tq_add_own_display name)
  cmake_parse_arguments(ARG "" "SCREEN" "" ${ARGN})
  set(state ${CMAKE_BINARY_DIR}/${name}_display.state)
  add_test(NAME ${name}_display_start COMMAND ${TQ_XVFB_SCRIPT} start ${state} ${ARG_SCREEN})
  add_test(NAME ${name}_display_stop COMMAND ${TQ_XVFB_SCRIPT} stop ${state})
  set_tests_properties(${name}_display_start PROPERTIES FIXTURES_SETUP ${name}_display TIMEOUT 30)
  set_tests_properties(${name}_display_stop PROPERTIES FIXTURES_CLEANUP ${name}_display TIMEOUT 30)
  set(${name}_DISPLAY_STATE ${state} PARENT_SCOPE)
endfunction()

function(tq_add_xvfb_gtest name)
  cmake_parse_arguments(ARG "GL;OWN_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE tq_gui_test_support ${ARG_LIBS} TQResources tq_test_support_base
    GTest::gtest GTest::gmock)
  set(home ${CMAKE_CURRENT_BINARY_DIR}/${name}_home)
  set(state ${TQ_XVFB_STATE})
  set(fixture xvfb)
  if(ARG_OWN_DISPLAY)
    tq_add_own_display(${name})
    set(state ${${name}_DISPLAY_STATE})
    set(fixture ${name}_display)
  endif()
  add_test(NAME ${name} COMMAND ${TQ_XVFB_SCRIPT} run ${state} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${fixture} TIMEOUT 120)
  set(x11 X11)
  if(ARG_GL)
    set(x11 "")
  endif()
  tq_test_environment(${name} ${x11} ENV "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "LANG=C.UTF-8" "LC_ALL=")
endfunction()
