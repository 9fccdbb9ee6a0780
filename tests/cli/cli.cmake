# lettrune-list's tests: its argument parser (doctest, like the engine's tests) and a table of command lines against their output, standard error and
# status (cli_table.sh, with the plain reference reference.py). Included by the tests'
# list and by the Windows engine build (cmake/windows-engine), each of which defines
# lettrune-list and the engine's test runner (tests/search/engine.cmake) first. Under
# wine the table runs the .exe in the build's wine prefix and holds it to the same bytes.
set(LETTRUNE_CLI_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(test_arguments ${LETTRUNE_CLI_TESTS_DIR}/test_arguments.cpp)
target_link_libraries(test_arguments PRIVATE lettrune_cli lettrune_engine_test_main)
add_test(NAME test_arguments COMMAND test_arguments)
set_tests_properties(test_arguments PROPERTIES LABELS "engine;cli" TIMEOUT 120)

find_program(LETTRUNE_BASH bash REQUIRED)
if(CMAKE_CROSSCOMPILING)
  add_test(NAME cli_table COMMAND ${LETTRUNE_BASH} ${LETTRUNE_CLI_TESTS_DIR}/cli_table.sh
           --wine ${CMAKE_BINARY_DIR}/wineprefix $<TARGET_FILE:lettrune-list>)
else()
  add_test(NAME cli_table COMMAND ${LETTRUNE_BASH} ${LETTRUNE_CLI_TESTS_DIR}/cli_table.sh $<TARGET_FILE:lettrune-list>)
endif()
set_tests_properties(cli_table PROPERTIES LABELS "engine;cli" TIMEOUT 600)

# --phrases and --within against Debian's an (a Linux program: natively only) and a plain
# reference on the French and German lists.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME phrases_peer COMMAND ${LETTRUNE_BASH} ${LETTRUNE_CLI_TESTS_DIR}/phrases_peer.sh $<TARGET_FILE:lettrune-list>)
  set_tests_properties(phrases_peer PROPERTIES LABELS "cli" TIMEOUT 900)
endif()

# --phrases --best against a brute-force sort of the list order by --scores, on the English
# list (with scowl and WordNet) and fixtures; the long phrases ranked without the table.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME best_phrases COMMAND ${LETTRUNE_BASH} ${LETTRUNE_CLI_TESTS_DIR}/best_phrases.sh $<TARGET_FILE:lettrune-list>)
  set_tests_properties(best_phrases PROPERTIES LABELS "cli" TIMEOUT 900)
endif()
