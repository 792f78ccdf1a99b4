# Shared target helpers. Every library of the project is declared through these so that warnings,
# precompiled headers and the layering rules stay the same everywhere.

set(CORVANE_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# corvane_library(NAME <target> [SHARED] SOURCES ... LIBS ...)
# A platform library may not link QtWidgets: the layering check below refuses it.
function(corvane_library)
  cmake_parse_arguments(ARG "SHARED" "NAME" "SOURCES;LIBS;PCH" ${ARGN})
  if(ARG_SHARED)
    add_library(${ARG_NAME} SHARED ${ARG_SOURCES})
  else()
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  endif()
  target_compile_options(${ARG_NAME} PRIVATE ${CORVANE_WARNINGS})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
  if(ARG_PCH)
    target_precompile_headers(${ARG_NAME} PRIVATE ${ARG_PCH})
  endif()
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/platform" inPlatform)
  if(inPlatform EQUAL 0)
    foreach(lib IN LISTS ARG_LIBS)
      if(lib MATCHES "Widgets|^App$")
        message(FATAL_ERROR "${ARG_NAME}: platform libraries must not link ${lib}")
      endif()
    endforeach()
  endif()
endfunction()

# corvane_test(NAME <target> SOURCES ... LIBS ... [WIDGETS])
# A GoogleTest program whose cases are registered one by one with ctest, run offscreen.
function(corvane_test)
  cmake_parse_arguments(ARG "WIDGETS" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE ${CORVANE_WARNINGS})
  if(ARG_WIDGETS)
    target_link_libraries(${ARG_NAME} PRIVATE corvane_test_main_widgets ${ARG_LIBS})
  else()
    target_link_libraries(${ARG_NAME} PRIVATE corvane_test_main ${ARG_LIBS})
  endif()
  target_precompile_headers(${ARG_NAME} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <QtCore/QtCore>)
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
               TIMEOUT 120)
endfunction()

# corvane_bench(NAME <target> SOURCES ... LIBS ...)
function(corvane_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE ${CORVANE_WARNINGS})
  target_link_libraries(${ARG_NAME} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()
