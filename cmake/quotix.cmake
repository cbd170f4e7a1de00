# Shared helpers for the project's targets and tests.
include(GoogleTest)

# A private 0700 runtime folder for Qt in tests (Qt refuses a shared or missing one).
set(QUOTIX_TEST_RUNTIME_DIR "${CMAKE_BINARY_DIR}/xdg-runtime")
file(MAKE_DIRECTORY "${QUOTIX_TEST_RUNTIME_DIR}")
file(CHMOD "${QUOTIX_TEST_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(QUOTIX_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "XDG_RUNTIME_DIR=${QUOTIX_TEST_RUNTIME_DIR}"
  "QUOTIX_TESTDATA=${CMAKE_SOURCE_DIR}/tests/data"
  "QUOTIX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "QUOTIX_BINARY_DIR=${CMAKE_BINARY_DIR}"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# quotix_test(<name> SOURCES <files...> LIBS <targets...> [QT])
# One GoogleTest executable, its cases registered with CTest one by one.
# It links the project's test main (tests/support/test_main.cpp), or with QT the offscreen Qt one.
function(quotix_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} quotix_qt_test_main GTest::gtest Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} quotix_test_main GTest::gtest)
  endif()
  # The environment comes from the test mains (tests/support/test_environment.cpp): a list
  # given here would reach only its first entry through the discovery step.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# quotix_library(<name> <sources...>): a static library of one subsystem folder.
function(quotix_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
