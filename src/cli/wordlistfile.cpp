#include "wordlistfile.h"

#include "output.h"
#include "wordlistdefaults.h"
#include "wordlists.h"

#include <string>

std::filesystem::path wordListPath(const ListRequest &request)
{
    return std::filesystem::path(std::u8string(request.wordList.begin(), request.wordList.end()));
}

void checkWordList(const WordListStream &list, const ListRequest &request)
{
    if (list.problem().empty())
        return;
    Output::fail(list.problem()
                     + (request.wordList == defaultWordListPath ? " (" + std::string(wordListInstallHint) + ")" : ""),
                 1);
}
