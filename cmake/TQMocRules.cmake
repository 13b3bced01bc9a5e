# tq_add_moc_rules(<target> <file>...)
# Meta-object code for every header among the files that declares a Qt
# object class, by one explicit rule per header, compiled into the target.
# A header added later gets its rule at the next configure (which a
# CONFIGURE_DEPENDS glob of the sources triggers), where an automatic scan of
# an existing build would miss it.
function(tq_add_moc_rules target)
  set(headers)
  foreach(file ${ARGN})
    if(file MATCHES "\\.h$")
      file(STRINGS ${file} declares_qobject REGEX "Q_OBJECT")
      if(declares_qobject)
        list(APPEND headers ${file})
      endif()
    endif()
  endforeach()
  if(headers)
    qt5_wrap_cpp(mocs ${headers} TARGET ${target})
    target_sources(${target} PRIVATE ${mocs})
  endif()
endfunction()
