# Run by ctest before the tests (a test include file): adds one test per
# GoogleTest suite of a test program, which runs the suite's tests in one
# process. Used where starting a process costs more than most tests do (the
# sanitizer build). The program is asked for its suites again only when it is
# newer than the list kept from last time.
#
# Expects: suite_program, suite_label, suite_directory (where tests run) and
# suite_list (the file keeping the program's suites and their sizes).

if(NOT EXISTS "${suite_program}")
  add_test("${suite_label}_program_missing" "${suite_program}")
  return()
endif()

if(NOT EXISTS "${suite_list}" OR "${suite_program}" IS_NEWER_THAN "${suite_list}")
  execute_process(COMMAND "${suite_program}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE listed TIMEOUT 120)
  if(NOT listed EQUAL 0)
    add_test("${suite_label}_listing_failed" "${suite_program}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  set(sizes "")
  foreach(line IN LISTS lines)
    # "Suite." or "Prefix/Suite.  # TypeParam = ..." starts a suite; its tests
    # follow, indented.
    if(line MATCHES "^([^ #][^ ]*)\\.")
      if(suite)
        string(APPEND sizes "${suite} ${size}\n")
      endif()
      set(suite "${CMAKE_MATCH_1}")
      set(size 0)
    elseif(line MATCHES "^  [^ ]")
      math(EXPR size "${size} + 1")
    endif()
  endforeach()
  if(suite)
    string(APPEND sizes "${suite} ${size}\n")
  endif()
  file(WRITE "${suite_list}" "${sizes}")
endif()

# Death tests start afresh (threadsafe style): the suite's earlier tests may
# have left threads running, which a forked death test cannot carry.
get_filename_component(program_name "${suite_program}" NAME)
file(STRINGS "${suite_list}" sizes)
foreach(entry IN LISTS sizes)
  string(REPLACE " " ";" entry "${entry}")
  list(GET entry 0 suite)
  list(GET entry 1 size)
  # A suite of the same name in another program keeps its tests apart.
  set(name "${suite}.*")
  # list(FIND) rather than IN_LIST: setting a policy here would leak into
  # ctest's own scope and make it warn on every run.
  list(FIND brelmora_suite_tests "${name}" taken)
  if(NOT taken EQUAL -1)
    set(name "${suite}.* (${program_name})")
  endif()
  list(APPEND brelmora_suite_tests "${name}")
  # A minute a test (a single test has two), up to half an hour.
  math(EXPR timeout "60 + 60 * ${size}")
  if(timeout GREATER 1800)
    set(timeout 1800)
  endif()
  add_test("${name}" "${suite_program}" "--gtest_filter=${suite}.*" --gtest_death_test_style=threadsafe)
  set_tests_properties("${name}" PROPERTIES LABELS ${suite_label} TIMEOUT ${timeout}
    WORKING_DIRECTORY "${suite_directory}")
endforeach()
