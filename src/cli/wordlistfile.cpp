/*
 * Ties a request's word list to what is reported on standard error: a problem ends the program,
 * and entries left out for not being UTF-8 are noted while the program goes on.
 */
#include "wordlistfile.h"

#include "output.h"
#include "wordlistdefaults.h"
#include "wordlists.h"

#include <string>

std::filesystem::path wordListPath(const ListRequest &request)
{
    return std::filesystem::path(std::u8string(request.wordList.begin(), request.wordList.end()));
}

void checkWordList(const std::string &problem, const ListRequest &request)
{
    if (problem.empty())
        return;
    // The install hint is added only when the request names exactly the default path, compared as
    // text.
    Output::fail(
        problem + (request.wordList == defaultWordListPath ? " (" + std::string(wordListInstallHint) + ")" : ""), 1);
}

void noteEntriesNotUtf8(std::uint64_t count, const ListRequest &request)
{
    if (count == 0)
        return;
    Output::note((count == 1 ? std::string("1 entry") : std::to_string(count) + " entries") + " of the word list "
                 + utf8Path(wordListPath(request)) + (count == 1 ? " is" : " are") + " not UTF-8: left out");
}
