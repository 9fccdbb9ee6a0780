#pragma once

#include "listgrowth.h"
#include "sharedtext.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The list a search keeps: the word, then one line per kept arrangement, joined by
// "\r\n", in one append-only buffer that readers share without copying (SharedText).
//
// Storage. When every character of the word is below U+0100 the buffer is Latin-1, one
// byte a character (n + 2 bytes a line); otherwise UTF-16. Readers see characters either
// way. Lines are all n characters long unless the word itself holds a carriage return or
// line feed, and the text says so (uniformLineLength), so a reader can find any line in
// O(1).
//
// Growth. The buffer's whole capacity is its size; the shown length is what readers get.
// A line is written past the shown length first and shown later, so the search can write
// a candidate before its pass's advance and show it after. Growing asks ListGrowth (the program's memory rule); a
// list of tens of megabytes asks the kernel for huge pages, so that the first touch of
// its memory costs one fault per 2 MiB rather than per 4 KiB.
class ResultList {
public:
    explicit ResultList(const QString &word);

    bool isLatin1() const { return m_latin1 != nullptr; }
    int lineLength() const { return m_n; }

    // Reserves room for `lines` lines up front when that fits comfortably.
    void reserveLines(std::int64_t lines);

    // Writes "\r\n" and the arrangement that `positions` (elements 1..n, from 1) builds
    // after the shown text, unshown. False when the memory margin leaves no room.
    bool write(const std::int32_t *positions)
    {
        if (m_shown + m_n + 2 > m_capacity && !grow())
            return false;
        if (m_latin1Out)
            writeLine(m_latin1Out + m_shown, m_latin1Word.constData(), positions);
        else
            writeLine(m_utf16Out + m_shown, reinterpret_cast<const char16_t *>(m_word.constData()), positions);
        return true;
    }
    // The candidate kept alongside the odometer: built from `positions`, then permuted
    // in step with the wheels by `step(units)` (units[1..n]), and written whole.
    void buildCandidate(const std::int32_t *positions);
    template<typename Step>
    bool stepCandidate(Step &&step)
    {
        return m_latin1 ? step(m_latin1Candidate.data()) : step(m_utf16Candidate.data());
    }
    bool writeCandidate()
    {
        if (m_shown + m_n + 2 > m_capacity && !grow())
            return false;
        if (m_latin1Out)
            writeUnits(m_latin1Out + m_shown, m_latin1Candidate.data());
        else
            writeUnits(m_utf16Out + m_shown, m_utf16Candidate.data());
        return true;
    }

    // Shows the line written last.
    void showWritten() { m_shown += m_n + 2; }

    qsizetype size() const { return m_shown; }
    // The shown text, sharing the buffer. O(1).
    Runtime::SharedText text() const;

private:
    template<typename Unit>
    void writeLine(Unit *out, const Unit *word, const std::int32_t *positions) const
    {
        *out++ = Unit('\r');
        *out++ = Unit('\n');
        for (int place = 1; place <= m_n; ++place)
            *out++ = word[positions[place] - 1];
    }
    template<typename Unit>
    void writeUnits(Unit *out, const Unit *candidate) const
    {
        out[0] = Unit('\r');
        out[1] = Unit('\n');
        std::memcpy(out + 2, candidate + 1, std::size_t(m_n) * sizeof(Unit));
    }
    bool grow();
    void setCapacity(qsizetype units);

    QString m_word;
    QByteArray m_latin1Word;
    int m_n;
    qsizetype m_uniformLineLength;
    std::shared_ptr<QByteArray> m_latin1;
    std::shared_ptr<QString> m_utf16;
    std::vector<char> m_latin1Candidate;     // elements 1..n
    std::u16string m_utf16Candidate;
    char *m_latin1Out = nullptr;     // the buffer's data, once it has room for a line
    char16_t *m_utf16Out = nullptr;
    qsizetype m_shown;
    qsizetype m_capacity;
};
