# Run at test time by ctest (see qm_discover_gtest_suites in QmHelpers.cmake): lists the
# tests of one GoogleTest executable and writes one ctest test per suite into TESTS_FILE.
# Expects EXECUTABLE, EMULATOR (may be empty), TESTS_FILE, WORKING_DIRECTORY, LABELS,
# TIMEOUT.
execute_process(
  COMMAND ${EMULATOR} "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT 120
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
get_filename_component(name "${EXECUTABLE}" NAME)
if(NOT result EQUAL 0)
  string(REPLACE "\n" "\n  " listing "${listing}${errors}")
  message(FATAL_ERROR "Listing the tests of ${name} failed (${result}):\n  ${listing}")
endif()

set(emulator_args "")
foreach(part IN LISTS EMULATOR)
  string(APPEND emulator_args "[==[${part}]==] ")
endforeach()
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line: "Suite." or "Prefix/Suite/0.  # TypeParam = ..."; test lines are indented.
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] ${emulator_args}[==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " LABELS [==[${LABELS}]==] TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
if(script STREQUAL "")
  message(FATAL_ERROR "${name} lists no tests:\n${listing}")
endif()
file(WRITE "${TESTS_FILE}" "${script}")
