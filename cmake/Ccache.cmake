# Use ccache when it is installed; CI and repeated local builds profit most.
find_program(TQ_CCACHE ccache)
if(TQ_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${TQ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TQ_CCACHE})
endif()
