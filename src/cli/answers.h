#pragma once

#include "arguments.h"

// lettrune-list's --within and --phrases: the word list read against the word's letters,
// then the words within (one a line, as the list spells them, blanks' letters in
// brackets) or the phrases (one a line, words separated by single blanks), their count
// (--count), or a slice of the phrases by arithmetic (--from, --lines). Errors end the
// program through Output::fail.
int runAnswers(const ListRequest &request);
