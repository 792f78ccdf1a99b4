# Shared target helpers. Every library of the project is declared through these so that warnings,
# precompiled headers and the layering rules stay the same everywhere.

set(CORVANE_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)

# corvane_library(NAME <target> SOURCES ... LIBS ...)
# A shared library: the program, App, AppCore, the admin tool and the tests then load one copy of
# each library, and so share one instance of each of its singletons (the default document
# database, identity client, channel registry, clock, preferences). A platform library may not
# link QtWidgets: corvane_check_layers() refuses it.
function(corvane_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;PCH" ${ARGN})
  add_library(${ARG_NAME} SHARED ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE ${CORVANE_WARNINGS})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
  if(ARG_PCH)
    target_precompile_headers(${ARG_NAME} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# corvane_test(NAME <target> SOURCES ... LIBS ... [WIDGETS])
# A GoogleTest program whose cases are registered one by one with ctest, run offscreen. The target
# corvane_tests builds every test program and only what they need.
function(corvane_test)
  cmake_parse_arguments(ARG "WIDGETS" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE ${CORVANE_WARNINGS})
  if(ARG_WIDGETS)
    target_link_libraries(${ARG_NAME} PRIVATE corvane_test_main_widgets ${ARG_LIBS})
  else()
    target_link_libraries(${ARG_NAME} PRIVATE corvane_test_main ${ARG_LIBS})
  endif()
  # No precompiled header: a test program has few sources, and a 260 MB header made for each one
  # cost more build time and disk than it saved.
  add_dependencies(corvane_tests ${ARG_NAME})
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

# The link closure of a target: every target or library it links, directly or through others.
function(_corvane_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      if(NOT libs)
        continue()
      endif()
      foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(lib MATCHES "^\\$<" OR lib IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${lib})
        list(APPEND queue ${lib})
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The layering, checked once every target is declared: the platform libraries, the server side and
# the application's core never link widgets or the UI, directly or through another library; the
# core never includes the UI, and the widget kit never includes a screen.
function(corvane_check_layers)
  set(guarded AppCore corvane_server)
  foreach(dir async firestore firestore/remote cloudapp auth storage functions http prefs state channel appcheck
              appinfo)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/platform/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND guarded ${targets})
  endforeach()
  foreach(target IN LISTS guarded)
    _corvane_link_closure(${target} closure)
    foreach(lib IN LISTS closure)
      if(lib MATCHES "Widgets|^App$")
        message(FATAL_ERROR "${target} must not link ${lib} (directly or through another library)")
      endif()
    endforeach()
  endforeach()

  file(GLOB_RECURSE core_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/core/*.h ${PROJECT_SOURCE_DIR}/app/core/*.cpp)
  file(GLOB_RECURSE kit_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/ui/kit/*.h ${PROJECT_SOURCE_DIR}/app/ui/kit/*.cpp
       ${PROJECT_SOURCE_DIR}/app/ui/theme/*.h ${PROJECT_SOURCE_DIR}/app/ui/theme/*.cpp)
  foreach(file IN LISTS core_files)
    file(STRINGS ${file} includes REGEX "^#include [\"<](app/ui/|QtWidgets|QWidget|QApplication)")
    if(includes)
      message(FATAL_ERROR "${file}: the core includes the UI or widgets: ${includes}")
    endif()
  endforeach()
  foreach(file IN LISTS kit_files)
    file(STRINGS ${file} includes REGEX "^#include \"app/ui/")
    foreach(line IN LISTS includes)
      if(NOT line MATCHES "^#include \"app/ui/(kit|theme)/")
        message(FATAL_ERROR "${file}: the widget kit includes a screen: ${line}")
      endif()
    endforeach()
  endforeach()
endfunction()
