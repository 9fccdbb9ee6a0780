#include "keypresses.h"
#include "letters.h"
#include "letterwords.h"
#include "phrasemodel.h"
#include "phrasestab.h"
#include "phraseview.h"
#include "phraseviewaccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>
#include <sstream>

using namespace ListView;

namespace {

// Sixteen letters against every letter and every pair of them: 46,206,736 phrases, far
// more than the million rows the view holds at a time.
PhraseList manyPhrases()
{
    const std::string word = "ABCDEFGHIJKLMNOP";
    std::string list;
    for (char a = 'a'; a <= 'p'; ++a) {
        list += std::string{a} + "\n";
        for (char b = char(a + 1); b <= 'p'; ++b)
            list += std::string{a, b} + "\n";
    }
    const std::u32string letters = lettersOf(word, false);
    std::istringstream stream(list);
    return PhraseList(letters, readLetterWords(letters, {}, stream).words, {});
}

QString phraseText(const PhraseList &list, std::uint64_t k)
{
    return QString::fromStdString(list.utf8(list.phraseAt(ExactCount(k))));
}

// What the accessibility events said while a Recording lived: each event's type and the
// name of the cell (or widget) it resolved to at once, as a screen reader's bridge does.
struct Heard {
    QAccessible::Event type;
    QString name;
};
std::vector<Heard> heard;

void hear(QAccessibleEvent *event)
{
    QAccessibleInterface *face = event->accessibleInterface();
    heard.push_back({event->type(), face ? face->text(QAccessible::Name) : QString()});
}

struct Recording {
    Recording()
    {
        heard.clear();
        setPhraseViewAccessibleEventSink(hear);
    }
    ~Recording() { setPhraseViewAccessibleEventSink({}); }
    Recording(const Recording &) = delete;
    Recording &operator=(const Recording &) = delete;
};

} // namespace

// The Phrases view as a screen reader meets it: a table of the rows in view, whatever the
// count, each cell the phrase shown there; focus and selection named among them.
class TestPhraseViewAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_list = manyPhrases();
        QCOMPARE(m_list.count64(), std::uint64_t(46206736));
    }

    // The table's children and rows are the rows in view, some dozens, not the million
    // the view holds.
    void offersTheRowsInView()
    {
        PhrasesTab tab;
        tab.resize(400, 500);
        tab.show();
        tab.setList(m_list);
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        PhraseView *view = tab.view();
        QCOMPARE(tab.model()->rowCount(), 1 << 20);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(view);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Table);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Phrases"));
        QVERIFY(face->tableInterface());

        for (const std::uint64_t target : {std::uint64_t(0), std::uint64_t(30'000'000), m_list.count64() - 1}) {
            tab.selectPhrase(target);
            const PhraseView::Rows rows = view->rowsInView();
            const int fit = view->viewport()->height() / view->rowHeight(0) + 1;
            QVERIFY2(rows.count > 0 && rows.count <= fit, qPrintable(QString::number(rows.count)));
            QCOMPARE(face->childCount(), rows.count);
            QCOMPARE(face->tableInterface()->rowCount(), rows.count);
            QCOMPARE(face->tableInterface()->columnCount(), 1);
            QVERIFY(!face->child(rows.count));
            QVERIFY(!face->child(-1));
            const std::uint64_t first = tab.model()->base() + std::uint64_t(rows.first);
            for (int i = 0; i < rows.count; ++i) {
                QAccessibleInterface *cell = face->child(i);
                QVERIFY(cell);
                QCOMPARE(cell->role(), QAccessible::Cell);
                QCOMPARE(cell->text(QAccessible::Name), phraseText(m_list, first + std::uint64_t(i)));
                QCOMPARE(cell->parent(), face);
                QCOMPARE(face->indexOfChild(cell), i);
                QCOMPARE(face->tableInterface()->cellAt(i, 0), cell);
                QCOMPARE(cell->tableCellInterface()->rowIndex(), i);
                QVERIFY(view->viewport()->rect().intersects(
                    QRect(view->viewport()->mapFromGlobal(cell->rect().topLeft()), cell->rect().size())));
            }
            // The phrase reached is current, in view, and the table's focused child.
            QAccessibleInterface *current = face->focusChild();
            QVERIFY(current);
            QCOMPARE(current->text(QAccessible::Name), phraseText(m_list, target));
            QVERIFY(current->state().selected);
            QCOMPARE(face->tableInterface()->selectedRows(), QList<int>{face->indexOfChild(current)});
        }
    }

    // A move of the current row is told as a focus on the cell of that phrase, and a
    // Shift selection as a cell added to the selection, both among the rows in view.
    void focusAndSelectionNameCellsInView()
    {
        PhrasesTab tab;
        tab.resize(400, 500);
        tab.show();
        tab.setList(m_list);
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        PhraseView *view = tab.view();
        tab.selectPhrase(20'000'000);
        view->setFocus();
        const Recording recording;
        press(view, {key(Qt::Key_Down)});
        QCOMPARE(tab.currentPhrase(), 20'000'001);
        const auto focus = std::find_if(heard.begin(), heard.end(),
                                        [](const Heard &event) { return event.type == QAccessible::Focus; });
        QVERIFY(focus != heard.end());
        QCOMPARE(focus->name, phraseText(m_list, 20'000'001));

        heard.clear();
        press(view, {key(Qt::Key_Down, Qt::ShiftModifier)});
        const auto added = std::find_if(heard.begin(), heard.end(),
                                        [](const Heard &event) { return event.type == QAccessible::SelectionAdd; });
        QVERIFY(added != heard.end());
        QCOMPARE(added->name, phraseText(m_list, 20'000'002));
    }

private:
    PhraseList m_list;
};

QTEST_MAIN(TestPhraseViewAccessible)
#include "tst_phraseviewaccessible.moc"
