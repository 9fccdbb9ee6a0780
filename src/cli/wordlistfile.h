#pragma once

#include "arguments.h"

#include <fstream>

// The word list a request names (--dict, or the default), for --words, --within and
// --phrases alike: opened, or the program ended with status 1 and one line naming the
// list and the reason ("cannot read the word list /x: Is a directory"), with a hint to
// install one when it is the default list.
std::ifstream openWordList(const ListRequest &request);
// After reading it: a read that failed part way ends the program the same way.
void checkWordListRead(const std::ifstream &list, const ListRequest &request);
