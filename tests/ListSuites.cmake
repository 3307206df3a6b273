# Run by ctest before it runs anything (a TEST_INCLUDE_FILES script): registers one test per
# test suite of a test program, named <prefix><Suite>, running that suite's cases in one process.
# Expects MURK_SUITES_PROGRAM, MURK_SUITES_PREFIX, MURK_SUITES_PROPERTIES (each suite's test
# properties, as written in set_tests_properties) and MURK_SUITES_LIST (where the registrations
# are kept until the program is rebuilt).
if(NOT EXISTS "${MURK_SUITES_PROGRAM}")
  # Not built: one test that fails, naming what is missing, rather than a suite quietly absent.
  add_test("${MURK_SUITES_PREFIX}NOT_BUILT" "${MURK_SUITES_PROGRAM}")
  return()
endif()

if(NOT EXISTS "${MURK_SUITES_LIST}" OR "${MURK_SUITES_PROGRAM}" IS_NEWER_THAN "${MURK_SUITES_LIST}")
  execute_process(COMMAND "${MURK_SUITES_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${MURK_SUITES_PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(registrations "")
  foreach(line IN LISTS lines)
    # Suites start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."); their
    # cases are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(name "${MURK_SUITES_PREFIX}${CMAKE_MATCH_1}")
      string(APPEND registrations
        "add_test([==[${name}]==] [==[${MURK_SUITES_PROGRAM}]==] [==[--gtest_filter=${CMAKE_MATCH_1}.*]==])\n"
        # A suite whose every case skipped itself ran nothing: ctest says so.
        "set_tests_properties([==[${name}]==] PROPERTIES ${MURK_SUITES_PROPERTIES}"
        " SKIP_REGULAR_EXPRESSION [==[\\[  PASSED  \\] 0 tests]==])\n")
    endif()
  endforeach()
  if(registrations STREQUAL "")
    message(FATAL_ERROR "${MURK_SUITES_PROGRAM} lists no test suites")
  endif()
  file(WRITE "${MURK_SUITES_LIST}" "${registrations}")
endif()
include("${MURK_SUITES_LIST}")
