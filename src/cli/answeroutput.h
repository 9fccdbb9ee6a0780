#pragma once

#include "arguments.h"

// lettrune-list's --within and --phrases: the request's answers (answersFor, the one
// reading of the list and building of the answers, which the window's Words panel makes
// too), written: the words within (one a line, as the list spells them, blanks' letters in
// brackets) or the phrases (one a line, words separated by single blanks), their count
// (--count), or a slice by arithmetic (--from, --lines, --job, --sample). Errors end the
// program through Output::fail.
int writeAnswers(const ListRequest &request);
