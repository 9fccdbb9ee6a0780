# The answers engine's tests: words within and phrases against a brute-force enumeration
# (test_phraselist), the count by remainders against the table's (test_phrasecount),
# letters and the reading of word lists (test_letterwords), find patterns over phrases
# (test_phrasepattern), requests and their results (test_answerrequest), the phrase grammar
# and reading order (test_phrasegrammar). doctest, like the engine's tests; included by
# this folder's list and by the Windows engine build
# (cmake/windows-engine), each of which defines lettrune_answers and the engine's test
# runner (tests/search/engine.cmake) first.
set(LETTRUNE_ANSWERS_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
function(lettrune_add_answers_test name)
  add_executable(${name} ${LETTRUNE_ANSWERS_TESTS_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE lettrune_answers lettrune_engine_test_main)
  target_include_directories(${name} PRIVATE ${LETTRUNE_ANSWERS_TESTS_DIR}/../search)
  target_compile_options(${name} PRIVATE ${LETTRUNE_STRICT_OPTIONS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "engine;answers" TIMEOUT 300)
endfunction()
lettrune_add_answers_test(test_phraselist)
lettrune_add_answers_test(test_phrasecount)
lettrune_add_answers_test(test_letterwords)
lettrune_add_answers_test(test_phrasepattern)
lettrune_add_answers_test(test_bestphrases)
lettrune_add_answers_test(test_rankedphrases)
lettrune_add_answers_test(test_phrasegrammar)
lettrune_add_answers_test(test_answerrequest)
