# The file floor's tests: the file writer that lettrune-list and the window's save write
# with (the bytes whole with each method, a failed write's reason, and stop() during a
# wait on a full pipe), doctest like the engine's tests. Included by this folder's list and
# by the Windows engine build (cmake/windows-engine), each of which defines lettrune_files
# and the engine's test runner (tests/search/engine.cmake) first.
set(LETTRUNE_FILES_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(test_filewriter ${LETTRUNE_FILES_TESTS_DIR}/test_filewriter.cpp)
target_link_libraries(test_filewriter PRIVATE lettrune_files lettrune_engine_test_main)
target_compile_options(test_filewriter PRIVATE ${LETTRUNE_STRICT_OPTIONS})
add_test(NAME test_filewriter COMMAND test_filewriter)
set_tests_properties(test_filewriter PROPERTIES LABELS "engine;files" TIMEOUT 120)

# The word lists installed in a folder, and why a list cannot be read.
add_executable(test_wordlists ${LETTRUNE_FILES_TESTS_DIR}/test_wordlists.cpp)
target_link_libraries(test_wordlists PRIVATE lettrune_files lettrune_engine_test_main)
target_compile_options(test_wordlists PRIVATE ${LETTRUNE_STRICT_OPTIONS})
add_test(NAME test_wordlists COMMAND test_wordlists)
set_tests_properties(test_wordlists PROPERTIES LABELS "engine;files" TIMEOUT 120)
