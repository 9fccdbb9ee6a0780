/*
 * Finds the word lists in a folder and checks whether a list can be read, with one message form
 * for every failure; wordListsIn keeps only the entries that pass wordListProblem.
 */
#include "wordlists.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

std::string utf8Path(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<WordListFile> wordListsIn(const std::filesystem::path &folder)
{
    std::vector<WordListFile> lists;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A missing or unreadable folder returns the empty vector.
    if (error)
        return lists;
    for (const auto &entry : entries) {
        const std::string name = utf8Path(entry.path().filename());
        const auto endsWith = [&name](std::string_view tail) {
            return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        // The name alone excludes README files and compressed or backup copies, before the file
        // itself is looked at.
        if (name.rfind("README", 0) == 0 || endsWith(".gz") || endsWith(".bz2") || endsWith(".xz") || endsWith("~"))
            continue;
        std::error_code kindError;
        if (!std::filesystem::is_regular_file(entry.path(), kindError))
            continue;
        const std::filesystem::path path = entry.path();
        if (!wordListProblem(path).empty())
            continue;
        lists.push_back({name, path});
    }
    // std::string compares by bytes, so uppercase names come before lowercase ones.
    std::sort(lists.begin(), lists.end(), [](const WordListFile &a, const WordListFile &b) { return a.name < b.name; });
    return lists;
}

std::string cannotReadWordList(const std::filesystem::path &path, const std::string &reason)
{
    return "cannot read the word list " + utf8Path(path) + ": " + reason;
}

std::string wordListProblem(const std::filesystem::path &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return cannotReadWordList(path, std::strerror(EISDIR));
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return {};
    // errno is cleared first so that an open failing without setting it is reported as ENOENT.
    errno = 0;
    std::ifstream list(path, std::ios::binary);
    if (!list)
        return cannotReadWordList(path, std::strerror(errno != 0 ? errno : ENOENT));
    char byte;
    // Reading one byte shows a file that opens but cannot be read; an empty file only reaches end
    // of file, not bad(), and passes.
    list.read(&byte, 1);
    if (list.bad())
        return cannotReadWordList(path, std::strerror(errno != 0 ? errno : EIO));
    return {};
}
