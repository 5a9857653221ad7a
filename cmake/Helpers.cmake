# vt_library(name SOURCES ... LIBS ...): a static engine or game library rooted at the repo.
function(vt_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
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

# vt_executable(name SOURCES ... LIBS ... [WHOLE ...]): libraries under WHOLE are linked whole,
# so components that only content files name still register themselves.
function(vt_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;WHOLE" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${VT_ROOT})
  target_link_libraries(${name} PRIVATE ${A_WHOLE} ${A_LIBS})
  # Linked whole wherever they appear in the link line, also when pulled in by another library.
  foreach(lib ${A_WHOLE})
    set_property(TARGET ${name} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()
