# The engine's tests: standard C++ and doctest, like the engine, so that the same tests
# run natively and as Windows programs. Each is one executable with doctest's runner.
# Included by this folder's list and by the Windows engine build (cmake/windows-engine),
# each of which defines the engine library lettrune_search first. A build may set
# LETTRUNE_DOCTEST_INCLUDE first to the folder that holds doctest/doctest.h.
set(LETTRUNE_ENGINE_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
find_path(LETTRUNE_DOCTEST_INCLUDE doctest/doctest.h REQUIRED)
add_library(lettrune_engine_test_main OBJECT ${LETTRUNE_ENGINE_TESTS_DIR}/main.cpp)
target_include_directories(lettrune_engine_test_main SYSTEM PUBLIC ${LETTRUNE_DOCTEST_INCLUDE})
function(lettrune_add_engine_test name)
  add_executable(${name} ${LETTRUNE_ENGINE_TESTS_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE lettrune_search lettrune_engine_test_main)
  target_compile_options(${name} PRIVATE ${LETTRUNE_STRICT_OPTIONS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS engine TIMEOUT 300)
endfunction()
lettrune_add_engine_test(test_count)
lettrune_add_engine_test(test_odometer)
lettrune_add_engine_test(test_arrangementlist)
lettrune_add_engine_test(test_searchengine)
lettrune_add_engine_test(test_listencoder)
lettrune_add_engine_test(test_linerank)
lettrune_add_engine_test(test_linepattern)
lettrune_add_engine_test(test_wordmatch)
lettrune_add_engine_test(test_typednumber)
lettrune_add_engine_test(test_linechoice)
