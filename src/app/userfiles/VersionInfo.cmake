# Writes the build information the About box reads ("versioninfo.xml"):
#   cmake -DSOURCE_DIR=<checkout> -DOUTPUT=<file> -P VersionInfo.cmake
# The build number is the number of commits up to the checked-out one
# (git rev-list --count HEAD) and the build time that commit's time, in UTC,
# so the same commit always gives the same file. Outside a git checkout the
# number is 0 and the time is the moment of the build (or SOURCE_DATE_EPOCH
# when that is set). The file is rewritten only when its text changes.
set(revision 0)
set(commit "")
find_program(TQ_GIT git)
if(TQ_GIT)
  execute_process(COMMAND ${TQ_GIT} -C ${SOURCE_DIR} rev-list --count HEAD
    OUTPUT_VARIABLE count RESULT_VARIABLE count_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${TQ_GIT} -C ${SOURCE_DIR} log -1 --format=%ct%n%H
    OUTPUT_VARIABLE head RESULT_VARIABLE head_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(count_result EQUAL 0 AND head_result EQUAL 0 AND count MATCHES "^[0-9]+$")
    string(REPLACE "\n" ";" head "${head}")
    list(GET head 0 seconds)
    list(GET head 1 commit)
    set(revision ${count})
    # string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is set.
    set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  endif()
endif()
string(TIMESTAMP moment "%Y-%m-%dT%H:%M:%S" UTC)

set(text "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<info>
  <entry revision=\"${revision}\" commit=\"${commit}\">
    <commit>
      <date>${moment}.000000Z</date>
    </commit>
  </entry>
</info>
")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
