# vt_library(name SOURCES ... LIBS ...): an engine or game library rooted at the repo. Shared, so
# that every component's registration runs when the program starts, even for components that only
# content files name (a static archive would drop those object files).
function(vt_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${VT_ROOT})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# vt_test(name SOURCES ... LIBS ... [LABELS ...] [SYSTEM_LEAKS]): a GoogleTest binary, each case its
# own CTest test. SYSTEM_LEAKS: the binary starts the desktop's libraries (display, sound bus), which
# keep memory until exit, so the sanitizers' leak report is off for it; memory errors still fail.
function(vt_test name)
  cmake_parse_arguments(A "SYSTEM_LEAKS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${VT_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VT_CONTENT_DIR="${VT_CONTENT_DIR}"
                             VT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(props ENVIRONMENT "VT_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(A_SYSTEM_LEAKS)
    list(APPEND props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()

# vt_executable(name SOURCES ... LIBS ...): a program linked against the project's libraries.
function(vt_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${VT_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()
