/*
 * Tests SearchEngine against Oracle's step-by-step walk of the odometer and against the distinct
 * arrangements std::next_permutation lists. Every test drives the one shared EventPump: PumpScope
 * sets its servicing, clears its hooks and zeroes its call count around each run, so hook call
 * numbers count from that run's first call. Hooks planted with atCall read the engine's pass
 * (numdone), found and total counts and list in the middle of a run, or clear the searching flag
 * to stop it. CountingObserver hears each kept line and checks the list length against the found
 * count at that moment.
 */
#include "eventpump.h"
#include "oracle.h"
#include "searchengine.h"
#include "testseed.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <set>

using Runtime::EventPump;

namespace {

// Every test reaches the same instance, so servicing, hooks and the call count carry over from one
// test to the next unless PumpScope resets them.
EventPump &pump() { return EventPump::instance(); }

// The pump in a test position for one scope: the given servicing, no hooks, calls from 0.
class PumpScope {
public:
    // Hooks are cleared and calls zeroed after the servicing is set, so a hook for call 37 fires
    // on this test's 37th call.
    explicit PumpScope(EventPump::Servicing servicing)
    {
        pump().setServicing(servicing);
        pump().clearHooks();
        pump().resetCalls();
    }
    // Clearing hooks here leaves no lambda registered that refers to a finished test's locals, and
    // TimeSlice servicing is put back for whatever runs next.
    ~PumpScope()
    {
        pump().clearHooks();
        pump().resetCalls();
        pump().setServicing(EventPump::Servicing::TimeSlice);
    }
};

// Holds a reference to the engine, so it must not outlive the engine it was built with.
class CountingObserver : public SearchEngine::Observer {
public:
    explicit CountingObserver(const SearchEngine &engine) : m_engine(engine) {}
    // Lines are joined by CRLF with none after the last, so found lines of length L take
    // found*(L+2)-2 characters; three lines of "ABC" give 3*5-2 = 13.
    void kept() override
    {
        ++keptCalls;
        // A kept line is shown and counted before anyone hears of it.
        if (m_engine.list().size() != qsizetype(m_engine.foundCount()) * (m_engine.length() + 2) - 2)
            ++keptOutOfStep;
    }
    void outOfRoom() override { ++outOfRoomCalls; }
    std::uint64_t keptCalls = 0;
    int keptOutOfStep = 0;
    int outOfRoomCalls = 0;

private:
    const SearchEngine &m_engine;
};

// Same layout as the engine's list: CRLF between lines, none at the end.
QString joined(const QStringList &lines) { return lines.join(QLatin1String("\r\n")); }

// n to the power n, the pump calls a full walk of n wheels makes; power(3) is 27.
std::uint64_t power(int n)
{
    std::uint64_t result = 1;
    for (int i = 0; i < n; ++i)
        result *= std::uint64_t(n);
    return result;
}

// Computed in WideCount because numdone ends at n!+1 and the tests reach fifteen letters;
// factorial(4) is 24.
WideCount factorial(int n)
{
    WideCount result = 1;
    for (int i = 2; i <= n; ++i)
        result *= WideCount(i);
    return result;
}

// Repeated division by ten, prepending each remainder: 120 gives "0", then "20", then "120". The
// do-while makes zero give "0" rather than an empty text.
QString wideText(WideCount value)
{
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The calls a test looks at: every one, or a sparse, fixed pattern that leaves long
// stretches between two looks.
std::vector<std::uint64_t> lookCalls(std::uint64_t calls, bool everyCall)
{
    std::vector<std::uint64_t> chosen;
    // With calls = 10 and everyCall false this picks 1 (1 % 101 == 1) and 8, 9, 10 (the last
    // three), so hooks land at the start, the end and sparsely between.
    for (std::uint64_t call = 1; call <= calls; ++call)
        if (everyCall || call % 37 == 0 || call % 101 == 1 || call + 3 > calls)
            chosen.push_back(call);
    return chosen;
}

// The kept setting a line comes from: each character takes the next position of that
// character in the word, in increasing order.
std::vector<int> keptSetting(const QString &word, const QString &line)
{
    std::vector<int> setting;
    std::vector<bool> used(std::size_t(word.size()), false);
    // Each character takes the earliest unused position holding it, 1-based: word "ABA" and line
    // "AAB" give {1, 3, 2}. Comparing these vectors lexicographically checks the list's order.
    for (QChar c : line) {
        for (int position = 0; position < word.size(); ++position) {
            if (!used[std::size_t(position)] && word.at(position) == c) {
                used[std::size_t(position)] = true;
                setting.push_back(position + 1);
                break;
            }
        }
    }
    return setting;
}

} // namespace

// The engine against the search done step by step: the same list, the same pass and
// counts at every pump call someone looks at, the same endings, however it skips.
class tst_SearchEngine : public QObject {
    Q_OBJECT

private slots:
    // Each word is run with a hook at every call and with sparse hooks; words of at most five
    // characters also run with servicing on every call, which keeps longer words fast.
    void matchesLiteralSearchAtEveryLook_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("servicing");
        QTest::addColumn<bool>("everyCall");
        const int never = int(EventPump::Servicing::Never);
        const int each = int(EventPump::Servicing::EveryCall);
        for (const char *word : {"AAB", "ABA", "BAA", "AABB", "ABAB", "ABBA", "AAAB", "ABCA", "AAAAB", "AABBC", "ABCAB",
                                 "A B A", "AAAAAB", "AABBCC", "ABCABC", "AAABBB", "MISSIS", "ABCDEA", "ABCD", "Q"}) {
            QTest::addRow("%s, a hook at every call", word) << QString::fromLatin1(word) << never << true;
            QTest::addRow("%s, hooks far apart", word) << QString::fromLatin1(word) << never << false;
            if (qstrlen(word) <= 5)
                QTest::addRow("%s, servicing every call", word) << QString::fromLatin1(word) << each << false;
        }
        for (const char *word : {"AAAAAAB", "AABBCCD", "ABACADA", "ZZZZZZZ", "BANANAS", "ABCDEFA"})
            QTest::addRow("%s, hooks far apart", word) << QString::fromLatin1(word) << never << false;
    }
    void matchesLiteralSearchAtEveryLook()
    {
        QFETCH(QString, word);
        QFETCH(int, servicing);
        QFETCH(bool, everyCall);
        // The literal walk gives the expected lines, the passes with their found and total counts,
        // and the total pump calls.
        const Oracle::Walk expected = Oracle::walk(word);
        const int n = int(word.size());
        PumpScope scope{EventPump::Servicing(servicing)};
        SearchEngine engine(word);
        CountingObserver observer(engine);
        // The engine runs while this flag is nonzero; the stop test below clears it from a hook.
        std::int16_t searching = 1;

        QString firstDifference;
        std::size_t looks = 0;
        // The call is captured by value, since the loop variable moves on before the hook runs.
        for (std::uint64_t call : lookCalls(expected.pumpCalls, everyCall)) {
            pump().atCall(call, [&, call] {
                ++looks;
                // passOfCall gives the 1-based pass that made this call, so want holds the counts
                // that pass should show.
                const std::size_t pass = expected.passOfCall(call);
                const Oracle::Pass &want = expected.passes[pass - 1];
                const qsizetype listSize = qsizetype(want.found) * (n + 2) - 2;
                // Only the first mismatch is recorded, so later looks cannot hide where the engine
                // first went astray.
                if (firstDifference.isEmpty()
                    && (engine.numdone() != pass || engine.foundCount() != std::uint64_t(want.found)
                        || engine.totalCount().text() != QString::number(want.total) || engine.list().size() != listSize))
                    firstDifference = QStringLiteral("call %1: pass %2, found %3, total %4, list %5; expected pass %6, "
                                                     "found %7, total %8, list %9")
                                          .arg(call)
                                          .arg(wideText(engine.numdone()))
                                          .arg(engine.foundCount())
                                          .arg(engine.totalCount().text())
                                          .arg(engine.list().size())
                                          .arg(pass)
                                          .arg(want.found)
                                          .arg(want.total)
                                          .arg(listSize);
            });
        }
        // Recomputed to compare with looks: as many hooks ran as were set.
        const std::size_t hooksSet = lookCalls(expected.pumpCalls, everyCall).size();

        QVERIFY(engine.run(searching, observer, pump()) == SearchEngine::Ending::Done);
        QVERIFY2(firstDifference.isEmpty(), qPrintable(firstDifference));
        QCOMPARE(looks, hooksSet);
        QCOMPARE(engine.list().toString(), joined(expected.lines));
        QCOMPARE(engine.foundCount(), std::uint64_t(expected.lines.size()));
        QCOMPARE(engine.totalCount().text(), QString::number(expected.lines.size()));
        // The pass counter ends one past the last pass the walk made.
        QCOMPARE(wideText(engine.numdone()), QString::number(expected.passes.size() + 1));
        QCOMPARE(pump().calls(), expected.pumpCalls);
        // The word itself is the first line from the start, so kept is heard once for each line
        // after it.
        QCOMPARE(observer.keptCalls, std::uint64_t(expected.lines.size() - 1));
        QCOMPARE(observer.keptOutOfStep, 0);
        // Round to the identity, wrapped once.
        QCOMPARE(engine.odometer()[0], 1);
        for (int i = 1; i <= n; ++i)
            QCOMPARE(engine.odometer()[i], i);
    }

    // Stop given at a pump call: the pass in hand still keeps its candidate, and the
    // run ends at the next loop test, or as done when that pass was the last.
    void stopAtAnyCallEndsAsTheLiteralSearch_data()
    {
        QTest::addColumn<QString>("word");
        for (const char *word : {"AAB", "ABAB", "AAAAB", "AABBC", "MISSIS", "AAABBB", "BANANAS"})
            QTest::addRow("%s", word) << QString::fromLatin1(word);
    }
    void stopAtAnyCallEndsAsTheLiteralSearch()
    {
        QFETCH(QString, word);
        const Oracle::Walk expected = Oracle::walk(word);
        const int n = int(word.size());
        // Stops at both ends of the run: its first two calls and its last two.
        std::vector<std::uint64_t> stopCalls = {1, 2, expected.pumpCalls - 1, expected.pumpCalls};
        for (const Oracle::Pass &pass : expected.passes) {
            // Pass boundaries are added only while fewer than about 60 stop calls are chosen,
            // which bounds the runs for long words.
            if (stopCalls.size() > 60)
                break;
            stopCalls.push_back(pass.lastCall);       // the last call of a pass
            stopCalls.push_back(pass.lastCall + 1);   // the first of the next
        }
        // Spreads stops through the middle: 7, 15, 27, 45, and so on, each one and a half times
        // the last plus five.
        for (std::uint64_t call = 7; call < expected.pumpCalls; call = call * 3 / 2 + 5)
            stopCalls.push_back(call);
        for (std::uint64_t call : stopCalls) {
            // Guards against stop calls outside the run, such as boundaries past its end.
            if (call < 1 || call > expected.pumpCalls)
                continue;
            PumpScope scope{EventPump::Servicing::Never};
            SearchEngine engine(word);
            CountingObserver observer(engine);
            std::int16_t searching = 1;
            pump().atCall(call, [&] { searching = 0; });
            const SearchEngine::Ending ending = engine.run(searching, observer, pump());

            const std::size_t pass = expected.passOfCall(call);
            const Oracle::Pass &want = expected.passes[pass - 1];
            const QString context = QStringLiteral("%1, Stop at call %2 (pass %3)").arg(word).arg(call).arg(pass);
            // A stop within the last pass still ends as done, with the whole list.
            if (pass == expected.passes.size()) {
                QVERIFY2(ending == SearchEngine::Ending::Done, qPrintable(context));
                QVERIFY2(engine.list().toString() == joined(expected.lines), qPrintable(context));
                continue;
            }
            // When the pass in hand keeps its candidate, the stop leaves one line more than the
            // pass started with.
            const std::int64_t found = want.found + (want.keptAfter ? 1 : 0);
            QVERIFY2(ending == SearchEngine::Ending::Aborted, qPrintable(context));
            QVERIFY2(engine.foundCount() == std::uint64_t(found), qPrintable(context));
            QVERIFY2(engine.totalCount().text() == QString::number(want.total), qPrintable(context));
            // The pass counter has already moved one past the pass the stop came in.
            QVERIFY2(engine.numdone() == pass + 1, qPrintable(context));
            QVERIFY2(engine.list().toString() == joined(expected.lines.mid(0, int(found))), qPrintable(context));
            QVERIFY2(engine.list().size() == found * (n + 2) - 2, qPrintable(context));
        }
    }

    // Random words with repeats, up to twelve characters, against the distinct
    // arrangements that std::next_permutation lists: the same lines, each in the order
    // of its kept setting, and the same final counts.
    void randomWordsMatchNextPermutation()
    {
        // The seed is printed in every failure's context so the same words can be made again.
        const quint32 seed = testSeed();
        QRandomGenerator random(seed);
        const QString alphabet = QStringLiteral("AB C\u00C9\u00DFD");
        for (int round = 0; round < 30; ++round) {
            const int n = 1 + int(random.bounded(12));
            const int letters = 1 + int(random.bounded(4));
            QString word;
            for (int i = 0; i < n; ++i)
                word += alphabet.at(int(random.bounded(letters)) + (round % 3));
            QString sorted = word;
            std::sort(sorted.begin(), sorted.end());
            // All distinct arrangements, starting from the sorted word; a word with more than
            // 400000 of them is skipped to keep the round short.
            std::set<QString> distinct;
            do {
                distinct.insert(sorted);
                if (distinct.size() > 400000)
                    break;
            } while (std::next_permutation(sorted.begin(), sorted.end()));
            if (distinct.size() > 400000)
                continue;

            // Odd rounds run with time-slice servicing and even rounds with none, so both
            // servicing modes must give the same list.
            const auto servicing = round % 2 ? EventPump::Servicing::TimeSlice : EventPump::Servicing::Never;
            PumpScope scope{servicing};
            SearchEngine engine(word);
            CountingObserver observer(engine);
            std::int16_t searching = 1;
            const SearchEngine::Ending ending = engine.run(searching, observer, pump());

            const QString context = QStringLiteral("LETTRUNE_SEED=%1, word '%2'").arg(seed).arg(word);
            QVERIFY2(ending == SearchEngine::Ending::Done, qPrintable(context));
            const QStringList lines = engine.list().toString().split(QLatin1String("\r\n"));
            // The first line is always the word as typed, not its sorted form.
            QVERIFY2(lines.first() == word, qPrintable(context));
            QVERIFY2(std::set<QString>(lines.begin(), lines.end()) == distinct, qPrintable(context));
            QVERIFY2(std::size_t(lines.size()) == distinct.size(), qPrintable(context));
            // Consecutive lines must rise strictly by kept setting, which also rules out repeats.
            for (int i = 1; i < lines.size(); ++i)
                QVERIFY2(keptSetting(word, lines[i - 1]) < keptSetting(word, lines[i]), qPrintable(context));
            QVERIFY2(engine.foundCount() == distinct.size(), qPrintable(context));
            QVERIFY2(engine.totalCount().text() == QString::number(distinct.size()), qPrintable(context));
            // Every one of the n! settings is examined, found or not, and the pass counter ends
            // one past them.
            QVERIFY2(engine.numdone() == factorial(n) + 1, qPrintable(context));
            QVERIFY2(pump().calls() == power(n), qPrintable(context));
        }
    }

    // A few lines among astronomically many candidates: the run ends when no kept setting
    // follows, with exact counts as far as 128 bits go.
    void fewLinesAmongManyCandidates_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("calls");
        // Fourteen letters expect power(14) calls; the longer words expect UINT64_MAX, as 25^25
        // and 34^34 exceed 64 bits.
        QTest::addRow("fourteen letters") << 14 << QString::number(11112006825558016ull);
        QTest::addRow("twenty-five letters") << 25 << QString::number(UINT64_MAX);
        QTest::addRow("thirty-four letters") << 34 << QString::number(UINT64_MAX);
    }
    void fewLinesAmongManyCandidates()
    {
        QFETCH(int, length);
        QFETCH(QString, calls);
        const QString word = QString(length - 1, QLatin1Char('A')) + QLatin1Char('B');
        PumpScope scope{EventPump::Servicing::TimeSlice};
        SearchEngine engine(word);
        CountingObserver observer(engine);
        std::int16_t searching = 1;
        QVERIFY(engine.run(searching, observer, pump()) == SearchEngine::Ending::Done);
        QStringList expected;
        // B moves from the last place to the first: length 3 gives "AAB", "ABA", "BAA".
        for (int b = length - 1; b >= 0; --b)
            expected << QString(b, QLatin1Char('A')) + QLatin1Char('B') + QString(length - 1 - b, QLatin1Char('A'));
        QCOMPARE(engine.list().toString(), joined(expected));
        QCOMPARE(engine.totalCount().text(), QString::number(length));
        QCOMPARE(wideText(engine.numdone()), wideText(factorial(length) + 1));
        QCOMPARE(QString::number(pump().calls()), calls);
    }

    // Hooks far into stretches of many millions of passes see the pass their call
    // belongs to, as the odometer walked pass by pass finds it.
    void hooksFarIntoLongStretches()
    {
        // Targets reach a trillion calls, deep inside stretches where the engine skips passes
        // without kept lines.
        const QString word = QString(14, QLatin1Char('A')) + QLatin1Char('B');
        const std::vector<std::uint64_t> calls = {1, 14, 15, 1000, 1000000, 1000000000, 1000000000000};
        struct Seen {
            std::uint64_t pass = 0, found = 0, duplicates = 0;
            bool operator==(const Seen &) const = default;
        };
        std::vector<Seen> expected;
        {
            // The reference walks the odometer one pass at a time with the same filter the engine
            // uses.
            PumpScope scope{EventPump::Servicing::Never};
            PositionOdometer odometer(15);
            ArrangementFilter filter(word);
            Seen at{1, 1, 0};
            std::size_t next = 0;
            while (next < calls.size()) {
                const bool isNew = at.pass != 1 && filter.isFirstOfItsArrangement(odometer.positions().data());
                if (!isNew)
                    ++at.duplicates;
                // Targets are recorded after the advance that reached them but before that pass's
                // own candidate is counted, matching what a hook sees during the pass.
                odometer.advance(pump());
                while (next < calls.size() && calls[next] <= pump().calls()) {
                    expected.push_back(at);
                    ++next;
                }
                at.found += isNew ? 1 : 0;
                ++at.pass;
            }
        }
        PumpScope scope{EventPump::Servicing::Never};
        SearchEngine engine(word);
        CountingObserver observer(engine);
        std::int16_t searching = 1;
        std::vector<Seen> seen;
        std::vector<QString> totals;
        for (std::uint64_t call : calls)
            pump().atCall(call, [&] {
                seen.push_back({std::uint64_t(engine.numdone()), engine.foundCount(), 0});
                totals.push_back(engine.totalCount().text());
            });
        QVERIFY(engine.run(searching, observer, pump()) == SearchEngine::Ending::Done);
        QCOMPARE(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            QCOMPARE(seen[i].pass, expected[i].pass);
            QCOMPARE(seen[i].found, expected[i].found);
            // The total falls from 15! + 1 by one for each setting the reference counted as a
            // duplicate so far.
            QCOMPARE(totals[i], QString::number(1307674368000ull + 1 - expected[i].duplicates));
        }
        // Fifteen lines: the B in each of its fifteen places.
        QCOMPARE(engine.foundCount(), std::uint64_t(15));
    }

    // A word whose characters all differ keeps every candidate: n! lines, n^n calls.
    void allDifferentKeepsEveryCandidate()
    {
        // Eight different letters: 8! = 40320 lines of ten characters with their CRLF, less the
        // final two, and 8^8 = 16777216 calls.
        PumpScope scope{EventPump::Servicing::Never};
        SearchEngine engine(QStringLiteral("ABCDEFGH"));
        CountingObserver observer(engine);
        std::int16_t searching = 1;
        QVERIFY(engine.run(searching, observer, pump()) == SearchEngine::Ending::Done);
        QCOMPARE(engine.foundCount(), std::uint64_t(40320));
        QCOMPARE(engine.list().size(), qsizetype(40320 * 10 - 2));
        QCOMPARE(engine.list().uniformLineLength(), qsizetype(8));
        QCOMPARE(pump().calls(), std::uint64_t(16777216));
    }

    // A word whose characters are all below U+0100 keeps its list one byte a character;
    // readers see the same characters either way.
    void compactListWhenTheWordFitsLatin1_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("latin1");
        QTest::addColumn<QString>("secondLine");
        QTest::addRow("plain letters") << QStringLiteral("TEA") << true << QStringLiteral("TAE");
        QTest::addRow("accented, still Latin-1") << QStringLiteral("\u00C9\u00DFY") << true << QStringLiteral("\u00C9Y\u00DF");
        QTest::addRow("beyond Latin-1") << QStringLiteral("\u03A9AB") << false << QStringLiteral("\u03A9BA");
    }
    void compactListWhenTheWordFitsLatin1()
    {
        QFETCH(QString, word);
        QFETCH(bool, latin1);
        QFETCH(QString, secondLine);
        PumpScope scope{EventPump::Servicing::Never};
        SearchEngine engine(word);
        CountingObserver observer(engine);
        std::int16_t searching = 1;
        engine.run(searching, observer, pump());
        const ListView::SharedText list = engine.list();
        QCOMPARE(list.isLatin1(), latin1);
        // Six arrangements of three letters, each with its CRLF, less the final two.
        QCOMPARE(list.size(), qsizetype(6 * 5 - 2));
        QCOMPARE(list.mid(5, 3), secondLine);
        // The first line is three characters long, so its carriage return sits at index 3 and the
        // second line starts at 5.
        QCOMPARE(list.at(3), u'\r');
    }

    // Lines are uniform unless the word itself breaks them.
    void uniformLinesUnlessTheWordBreaksThem_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<qsizetype>("uniform");
        // Only a carriage return or line feed in the word makes lines uneven, which
        // uniformLineLength reports as -1.
        QTest::addRow("letters") << QStringLiteral("TEA") << qsizetype(3);
        QTest::addRow("a carriage return") << QStringLiteral("T\rA") << qsizetype(-1);
        QTest::addRow("a line feed") << QStringLiteral("\nX") << qsizetype(-1);
    }
    void uniformLinesUnlessTheWordBreaksThem()
    {
        QFETCH(QString, word);
        QFETCH(qsizetype, uniform);
        PumpScope scope{EventPump::Servicing::Never};
        SearchEngine engine(word);
        CountingObserver observer(engine);
        std::int16_t searching = 1;
        engine.run(searching, observer, pump());
        QCOMPARE(engine.list().uniformLineLength(), uniform);
    }
};

// No GUI application object is made; these tests drive the engine and pump directly, without
// windows.
QTEST_GUILESS_MAIN(tst_SearchEngine)
#include "tst_searchengine.moc"
