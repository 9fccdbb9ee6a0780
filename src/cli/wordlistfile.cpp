#include "wordlistfile.h"

#include "output.h"
#include "wordlistdefaults.h"
#include "wordlists.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

std::filesystem::path pathOf(const ListRequest &request)
{
    return std::filesystem::path(std::u8string(request.wordList.begin(), request.wordList.end()));
}

[[noreturn]] void fail(const std::string &problem, const ListRequest &request)
{
    Output::fail(
        problem + (request.wordList == defaultWordListPath ? " (" + std::string(wordListInstallHint) + ")" : ""), 1);
}

} // namespace

std::ifstream openWordList(const ListRequest &request)
{
    const std::filesystem::path path = pathOf(request);
    if (const std::string problem = wordListProblem(path); !problem.empty())
        fail(problem, request);
    errno = 0;
    std::ifstream list(path, std::ios::binary);
    if (!list)
        fail(cannotReadWordList(path, std::strerror(errno != 0 ? errno : ENOENT)), request);
    errno = 0;
    return list;
}

void checkWordListRead(const std::ifstream &list, const ListRequest &request)
{
    // A read that failed (an I/O error) sets the bad bit; the end of the list only the
    // end-of-file and fail bits.
    if (list.bad())
        fail(cannotReadWordList(pathOf(request), std::strerror(errno != 0 ? errno : EIO)), request);
}
