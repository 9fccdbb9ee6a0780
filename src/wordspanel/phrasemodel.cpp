/*
 * Serves a phrase list to a view one window of rows at a time, making each row's text when it is
 * asked for by stepping a cached cursor or by unranking. It also streams the whole list as
 * CRLF-ended UTF-8 for saving. A change of list, window size or base resets the model and clears
 * the kept texts, because the rows then stand for other phrases.
 */
#include "phrasemodel.h"

#include "listbytes.h"

#include <algorithm>
#include <cstring>

namespace ListView {

namespace {

// Rows whose texts are kept; a screenful is a few dozen.
constexpr int keptTexts = 512;
// A row this far after the cursor is reached by stepping rather than unranking.
constexpr int stepsAhead = 64;

} // namespace

PhraseModel::PhraseModel(QObject *parent) : QAbstractListModel(parent) {}

void PhraseModel::setList(PhraseList list)
{
    beginResetModel();
    m_list = std::move(list);
    m_base = 0;
    m_cursor.reset();
    m_texts.clear();
    endResetModel();
}

void PhraseModel::setWindowRows(int rows)
{
    beginResetModel();
    m_windowRows = std::max(rows, 1);
    m_texts.clear();
    endResetModel();
}

void PhraseModel::setBase(std::uint64_t base)
{
    const std::uint64_t count = m_list.count64();
    // Clamps the base so that the window stays full: with 1,000 phrases and 100 rows, a base of
    // 950 becomes 900, and a list no longer than the window always starts at 0.
    base = count <= std::uint64_t(m_windowRows) ? 0 : std::min(base, count - std::uint64_t(m_windowRows));
    if (base == m_base)
        return;
    beginResetModel();
    m_base = base;
    m_texts.clear();
    endResetModel();
}

int PhraseModel::showPhrase(std::uint64_t k)
{
    if (k < m_base || k - m_base >= std::uint64_t(rowCount()))
        setBase(k > std::uint64_t(m_windowRows / 2) ? k - std::uint64_t(m_windowRows / 2) : 0);
    return int(k - m_base);
}

int PhraseModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const std::uint64_t count = m_list.count64();
    // The inner min stops the subtraction from wrapping when the base lies past the count, so such
    // a window has 0 rows.
    return int(std::min<std::uint64_t>(count - std::min(count, m_base), std::uint64_t(m_windowRows)));
}

QVariant PhraseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return phraseText(index.row());
    return {};
}

QString PhraseModel::phraseText(int row) const
{
    if (const auto kept = m_texts.constFind(row); kept != m_texts.cend())
        return *kept;
    const std::uint64_t phrase = m_base + std::uint64_t(row);
    // A new cursor is made when there is none, when the phrase lies behind it (it is only stepped
    // forward here), or when the phrase is more than stepsAhead past it.
    if (!m_cursor || phrase < m_cursorPhrase || phrase > m_cursorPhrase + stepsAhead) {
        m_cursor = m_list.cursorAt(ExactCount(phrase));
        m_cursorPhrase = phrase;
    }
    while (m_cursorPhrase < phrase && !m_cursor->atEnd()) {
        m_cursor->next();
        ++m_cursorPhrase;
    }
    if (m_cursor->atEnd())
        return {};
    const QString text = QString::fromStdString(m_list.utf8(m_cursor->phrase()));
    // Clearing the whole cache at keptTexts entries bounds its memory without keeping track of
    // which rows are oldest.
    if (m_texts.size() >= keptTexts)
        m_texts.clear();
    m_texts.insert(row, text);
    return text;
}

std::unique_ptr<ListBytes> phraseBytes(const PhraseList &list)
{
    const std::uint64_t count = list.count64();
    std::uint64_t sampleBytes = 0;
    const std::uint64_t samples = std::min<std::uint64_t>(count, 64);
    // Samples evenly spaced phrases and counts two more bytes for each CRLF: with 1,000 phrases
    // the stride is 1000/64 = 15, so phrases 0, 15, ..., 945 are read. An empty list takes no
    // samples and totals 0.
    for (std::uint64_t i = 0; i < samples; ++i)
        sampleBytes += list.utf8(list.phraseAt(ExactCount(i * (count / samples)))).size() + 2;
    const std::uint64_t total = samples == 0 ? 0 : productQuotient(sampleBytes, count, samples);

    // The cursor and the bytes of a phrase not yet handed out live in the filler.
    struct State {
        PhraseList list;
        PhraseList::Cursor cursor;
        std::string pending;
        std::size_t pendingFrom = 0;
    };
    // The state is shared so that the filler lambda keeps one cursor and one pending phrase
    // however often it is called.
    auto state = std::make_shared<State>(State{list, list.cursorAt(ExactCount(0)), {}, 0});
    return std::make_unique<ListBytes>(
        [state](char *buffer, std::size_t capacity) {
            std::size_t written = 0;
            while (written < capacity) {
                // When the pending phrase is used up, the next one is loaded with its CRLF. A
                // phrase longer than what is left of the buffer is split across calls and goes on
                // from pendingFrom.
                if (state->pendingFrom == state->pending.size()) {
                    if (state->cursor.atEnd())
                        break;
                    state->pending = state->list.utf8(state->cursor.phrase());
                    state->pending += "\r\n";
                    state->pendingFrom = 0;
                    state->cursor.next();
                }
                const std::size_t part = std::min(capacity - written, state->pending.size() - state->pendingFrom);
                std::memcpy(buffer + written, state->pending.data() + state->pendingFrom, part);
                written += part;
                state->pendingFrom += part;
            }
            // Fewer bytes than capacity come back only at the list's end; 0 means nothing is left.
            return written;
        },
        total);
}

} // namespace ListView
