#pragma once

#include "arguments.h"
#include <cstdint>
#include <filesystem>
#include <string>

// The word list a request names (--dict, or the default), for --words, --within and
// --phrases alike: read once through a WordListStream (here, or by answersFor).
//
//   WordListStream list(wordListPath(request));
//   checkWordList(list.problem(), request);   // opened, or the program ends
//   ... read it ...
//   checkWordList(list.problem(), request);   // read whole, or the program ends
std::filesystem::path wordListPath(const ListRequest &request);
// A list that could not be opened or read ends the program with status 1 and one line
// naming the list and the reason ("cannot read the word list /x: Is a directory"), with a
// hint to install one when it is the default list.
void checkWordList(const std::string &problem, const ListRequest &request);
// One line on standard error when entries were left out for not being UTF-8 ("3 entries
// of the word list /x are not UTF-8: left out"); nothing for none.
void noteEntriesNotUtf8(std::uint64_t count, const ListRequest &request);
