/*
 * Answers a list request in one pass. It reads the word list against the word's letters, then
 * either finds the words within them or builds a PhraseList, and writes either the count or the
 * lines from --from for --lines. Phrase problems end the program through Output::fail before any
 * output starts.
 */
#include "answers.h"

#include "letters.h"
#include "letterwords.h"
#include "output.h"
#include "phraselist.h"
#include "textcoding.h"
#include "wordlistfile.h"
#include "wordswithin.h"

#include <string>

namespace {

constexpr std::size_t chunkBytes = std::size_t(1) << 16;

} // namespace

int runAnswers(const ListRequest &request)
{
    const std::string end = request.crlf ? "\r\n" : "\n";
    std::ifstream list = openWordList(request);
    const std::u32string letters = lettersOf(request.word, request.foldAccents);
    // Blanks apply only to words within; phrases use the word's letters exactly.
    const int blanks = request.answers == ListRequest::Answers::Within ? request.blanks : 0;
    const LetterWordReading reading = readLetterWords(letters, {blanks, request.foldAccents}, list);
    checkWordListRead(list, request);

    if (request.answers == ListRequest::Answers::Within) {
        const std::vector<WordWithin> words = wordsWithin(letters, reading.words, {request.minLength, blanks, false});
        if (request.action == ListRequest::Action::Count) {
            Output::write(std::to_string(words.size()) + end);
            return 0;
        }
        std::string text;
        // Clamps the slice to the list. The start is capped at the list's size, and the end is
        // compared through the lines left, so a large --lines cannot overflow.
        const std::size_t first = request.firstLine < words.size() ? request.firstLine.convert_to<std::size_t>() : words.size();
        const std::size_t last = request.lineCount && *request.lineCount < words.size() - first ? first + *request.lineCount : words.size();
        for (std::size_t at = first; at < last; ++at) {
            text += markedSpelling(words[at], request.foldAccents) + end;
            // Output goes out in chunks of at least 64 KiB rather than one write per line; the
            // remainder is written after the loop.
            if (text.size() >= chunkBytes) {
                Output::write(text);
                text.clear();
            }
        }
        Output::write(text);
        return 0;
    }

    PhraseOptions options;
    options.minLength = request.minLength;
    options.maxWords = request.maxWords;
    options.contain = request.contain;
    options.exclude = request.exclude;
    options.foldAccents = request.foldAccents;
    const PhraseList phrases(letters, reading.words, options);
    switch (phrases.problem()) {
    case PhraseList::Problem::ContainMissing: {
        std::string words;
        for (const std::u16string &word : request.contain)
            words += (words.empty() ? "" : " ") + utf8FromUtf16(word);
        Output::fail("the letters of " + utf8FromUtf16(request.word) + " do not hold those of " + words, 1);
    }
    case PhraseList::Problem::TooLarge:
        Output::fail("too many phrases to count in 256 MiB: try a longer --min-length or a --max-words", 1);
    case PhraseList::Problem::Cancelled:
    case PhraseList::Problem::None:
        break;
    }
    if (request.action == ListRequest::Action::Count) {
        Output::write(decimalDigits(phrases.count()) + end);
        return 0;
    }
    // The phrase list does its own slicing, given the first line and the optional line count.
    phrases.write(request.firstLine, request.lineCount, request.crlf, [](std::string_view chunk) {
        Output::write(chunk.data(), chunk.size());
        return true;
    });
    return 0;
}
