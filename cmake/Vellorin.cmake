# Shared helpers for the project's CMake files.

# vellorin_library(NAME SOURCES... ) : one subsystem library with src/ on the include path.
function(vellorin_library name)
  add_library(${name} ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# vellorin_test(NAME LABEL label [QT] [XVFB] SOURCES ... LIBS ...)
#   A GoogleTest executable registered with CTest, its cases labelled by subsystem.
#   QT   : uses the Qt test main (offscreen platform, Liberation fonts, no antialiasing).
#   XVFB : runs the whole binary under a private Xvfb display with a tray host.
function(vellorin_test name)
  cmake_parse_arguments(T "QT;XVFB" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(T_QT)
    target_link_libraries(${name} PRIVATE ${T_LIBS} test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE
    VELLORIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELLORIN_SHARED_DIR="${VELLORIN_SHARED_DIR}"
    VELLORIN_BIN_DIR="${VELLORIN_BIN_DIR}")
  # Under SANITIZE=ON, leak reports stop at memory Qt keeps for the life of the process.
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
  if(T_XVFB)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL};xvfb" TIMEOUT 600 ENVIRONMENT "${env}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${T_LABEL}" TIMEOUT 300 ENVIRONMENT "${env}")
  endif()
endfunction()
