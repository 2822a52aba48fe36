# Writes app/CommitId.h with the first 9 hexadecimal digits of the checked-out commit, touching
# the file only when the id changed so that an unchanged build recompiles nothing.
#   cmake -DSOURCE_DIR=<repository> -DOUT=<header> -P WriteCommitId.cmake
execute_process(
  COMMAND git rev-parse HEAD
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE commit
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE result
  ERROR_QUIET)
if(NOT result EQUAL 0 OR NOT commit MATCHES "^[0-9a-f]+$")
  set(commit "000000000")
endif()
string(SUBSTRING "${commit}" 0 9 commit)
set(content "#pragma once\n\n#define TAVRIN_COMMIT_ID \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUT}" "${content}")
endif()
