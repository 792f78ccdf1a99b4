# corvane_peer_suite(<target> SOURCES ... LIBS ...)
# A GoogleTest program whose parameterised cases run once over an embedded backend (names
# ending in "/Embedded") and once over the cloud CLI's emulators (names ending in "/Emulator").
# The emulators start once for the whole program, so the program is registered as two tests,
# not one per case: the embedded cases, and the emulator's, which ctest reports as skipped
# (the reason is in the output) when the emulators cannot start.
function(corvane_peer_suite)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_compile_options(${ARG_NAME} PRIVATE ${CORVANE_WARNINGS})
  target_compile_definitions(${ARG_NAME} PRIVATE
    CORVANE_FIREBASE_PEER_DIR="${PROJECT_SOURCE_DIR}/tests/peers/firebase")
  target_link_libraries(${ARG_NAME} PRIVATE corvane_test_main ${ARG_LIBS})
  add_dependencies(corvane_tests ${ARG_NAME})
  add_test(NAME ${ARG_NAME}_embedded COMMAND ${ARG_NAME} --gtest_filter=*/Embedded)
  add_test(NAME ${ARG_NAME}_emulator COMMAND ${ARG_NAME} --gtest_filter=*/Emulator)
  set_tests_properties(${ARG_NAME}_embedded ${ARG_NAME}_emulator PROPERTIES
    TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false")
  set_tests_properties(${ARG_NAME}_emulator PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
