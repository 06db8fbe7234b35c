# Registers the tests of a GoogleTest program with CTest in groups: the tests of one suite, at
# most GROUP_SIZE of them in listed order, run in one process and form one CTest test, named
# after the suite ("Suite" or "Suite#2", "Suite#3", ... when the suite takes several groups).
# Every test still runs and reports in that test's output. A process start of the sanitizer
# build costs a good part of a second (a binary of several hundred megabytes, its globals
# registered with the sanitizer and scanned by the leak checker at exit), which one test per
# process paid once for every test; groups keep the processes short enough to spread the suite
# over the cores.
#
# Run after each link of the test program (see gtest_group_tests in CMakeLists.txt):
#   cmake -DTEST_EXECUTABLE=... -DCTEST_FILE=... -DGROUP_SIZE=8 -DDISCOVERY_TIMEOUT=60
#         -P GTestGroups.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  TIMEOUT ${DISCOVERY_TIMEOUT} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

# The listing: a suite line "Suite." (a type parameter's comment may follow), then its tests
# indented by two spaces (a value parameter's comment may follow). Test names hold no ';'.
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([^ ]+)")
    list(APPEND "tests_${suite}" "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ]+)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

set(script "")
foreach(suite IN LISTS suites)
  set(group 1)
  set(filter "")
  set(count 0)
  list(LENGTH "tests_${suite}" total)
  foreach(test IN LISTS "tests_${suite}")
    string(APPEND filter ":${suite}.${test}")
    math(EXPR count "${count} + 1")
    math(EXPR left "${total} - ${count}")
    math(EXPR inGroup "${count} % ${GROUP_SIZE}")
    if(inGroup EQUAL 0 OR left EQUAL 0)
      if(group EQUAL 1)
        set(name "${suite}")
      else()
        set(name "${suite}#${group}")
      endif()
      # A group that is the whole suite says so with the suite's wildcard, which reads better
      # in a failure's command line than the list of its tests.
      if(group EQUAL 1 AND left EQUAL 0)
        set(filter "${suite}.*")
      else()
        string(SUBSTRING "${filter}" 1 -1 filter)
      endif()
      string(APPEND script "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==]"
        " [==[--gtest_filter=${filter}]==])\n")
      math(EXPR group "${group} + 1")
      set(filter "")
    endif()
  endforeach()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
