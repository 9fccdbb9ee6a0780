#pragma once

// What the Words panel's tests share: a small word list written to a file, the answers
// the engine gives for it, and a window with a result view whose find strip asks for the
// panel, which the window makes on the first request, as the program's window does.

#include "arrangementlist.h"
#include "findbar.h"
#include "keypresses.h"
#include "letters.h"
#include "letterwords.h"
#include "ownsettings.h"
#include "phraselist.h"
#include "resulttools.h"
#include "resultview.h"
#include "wordspanel.h"
#include "wordswithin.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <sstream>

using namespace ListView;

// A small list with case variants, an apostrophe, an accent and words too long to fit.
inline const char fixtureWords[] =
    "dirty\nroom\nDormitory\nmoor\nrot\ndim\ntory\nto\nroomy\ndirt\nmy\nI\nor\nit\nmid\ntry\n"
    "dry\nrim\nDirty\no'\ntiro\ndoormat\nrooms\nyo\nmoody\nriot\nmot\nid\n\xC3\xa9t\xC3\xa9\n";

inline QString writeList(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Settings of the tests' own (the panel remembers its word list there) and the fixture
// list written to `folder`: its path, or empty when it cannot be written.
inline QString fixtureListIn(const QTemporaryDir &folder)
{
    QStandardPaths::setTestModeEnabled(true);
    useOwnSettings();
    QSettings(QStringLiteral("Lettrune"), QStringLiteral("lettrune")).clear();
    return folder.isValid() ? writeList(folder, QStringLiteral("words"), fixtureWords) : QString();
}

// The search's list of the letters, stopped after `lines` lines (-1: whole).
inline SharedText computedList(const QString &letters, qsizetype lines = -1)
{
    const auto list = std::make_shared<const ArrangementList>(letters.toStdU16String());
    return SharedText(list, list->unitsOfLines(lines < 0 ? list->lineCount() : std::uint64_t(lines)));
}

// The same answers computed straight from the engine, as the panel's options ask.
inline PhraseList enginePhrases(const QString &word, const QByteArray &list, const PhraseOptions &options)
{
    const std::u32string letters = lettersOf(word.toStdString(), options.foldAccents);
    std::istringstream stream(list.toStdString());
    const LetterWordReading reading = readLetterWords(letters, {0, options.foldAccents}, stream);
    return PhraseList(letters, reading.words, options);
}

inline std::vector<WordWithin> engineWithin(const QString &word, const QByteArray &list, int minLength, int blanks)
{
    const std::u32string letters = lettersOf(word.toStdString(), false);
    std::istringstream stream(list.toStdString());
    const LetterWordReading reading = readLetterWords(letters, {blanks, false}, stream);
    return wordsWithin(letters, reading.words, {minLength, blanks, false});
}

inline QString phraseText(const PhraseList &list, std::uint64_t k)
{
    return QString::fromStdString(list.utf8(list.phraseAt(ExactCount(k))));
}

// The panel's options as a user sets them.
struct PanelOptions {
    int minLength = 1;
    int maxWords = 0;
    QString contain;
    QString exclude;
    int blanks = 0;
    bool fold = false;
};

// Sets the panel's options, counts again and waits for the count: whether it ended.
inline bool recountWith(WordsPanel *panel, const PanelOptions &options)
{
    panel->minLengthBox()->setValue(options.minLength);
    panel->maxWordsBox()->setValue(options.maxWords);
    panel->containField()->setText(options.contain);
    panel->excludeField()->setText(options.exclude);
    panel->blanksBox()->setValue(options.blanks);
    panel->foldBox()->setChecked(options.fold);
    QSignalSpy ended(panel, &WordsPanel::countEnded);
    panel->recount();
    return ended.wait(20000);
}

struct Window {
    QDialog dialog;
    ResultView *view = new ResultView(&dialog);
    ResultTools *tools = new ResultTools(view);
    QString wordList;
    QPointer<WordsPanel> panel; // made on the first Words, set to read wordList

    Window(const QString &word, const QString &wordList, qsizetype found = -1) : wordList(wordList)
    {
        auto *column = new QVBoxLayout(&dialog);
        column->addWidget(view);
        view->setText(computedList(word, found));
        dialog.resize(320, 260);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        view->setFocus();
        QObject::connect(bar(), &FindBar::wordsRequested, &dialog, [this](const QString &asked, qsizetype lines) {
            if (!panel) {
                panel = new WordsPanel(&dialog);
                panel->setWordListPath(this->wordList);
                panel->serve(bar());
            }
            panel->showFor(asked, lines);
        });
    }
    FindBar *bar() const { return tools->findBar(); }
    // Opens the panel through the strip's Words, and waits for its count.
    WordsPanel *openPanel()
    {
        press(view, {key(Qt::Key_F, Qt::ControlModifier)});
        QTest::mouseClick(bar()->wordsButton(), Qt::LeftButton);
        if (panel && !waitForCount(panel))
            return nullptr;
        return panel;
    }
    static bool waitForCount(WordsPanel *panel)
    {
        QSignalSpy ended(panel, &WordsPanel::countEnded);
        return panel->isCounting() ? ended.wait(20000) : true;
    }
};
