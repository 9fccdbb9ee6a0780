// The real Yes/No question: it has no cancel answer (Esc and closing the window leave it
// open), only Yes or No close it; and with Qt's translation for the user's language
// loaded its buttons speak that language.
#include "application.h"
#include "messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// This is how the test finally answers the open question. Enter checks that Yes is the default
// button.
enum class Finish { ClickYes, ClickNo, Enter };

// What the open question looked like, and what Esc and a close did to it.
struct Seen {
    // found stays false if no QMessageBox was the active modal widget when the timer fired, so a
    // question that never opened fails at the found check.
    bool found = false;
    QString title;
    QString text;
    bool openAfterEsc = false;
    bool openAfterClose = false;
    // This starts true, so the later !closeButtonHint check passes only when the flag was actually
    // read as clear from the box.
    bool closeButtonHint = true;
    QString yesText;
    QString noText;
};

// Once the question is open: records it, presses Esc, asks it to close, then finishes it.
void answerWhenOpen(Seen &seen, Finish finish)
{
    // The timer is armed before the question opens. It fires from the event loop that runs while
    // the question is modal, which is when activeModalWidget finds it.
    QTimer::singleShot(0, [&seen, finish] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.closeButtonHint = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        seen.yesText = box->button(QMessageBox::Yes)->text();
        seen.noText = box->button(QMessageBox::No)->text();
        // Esc and close are tried before the real answer. isVisible then records whether either of
        // them shut the question.
        QTest::keyClick(box, Qt::Key_Escape);
        seen.openAfterEsc = box->isVisible();
        box->close();
        seen.openAfterClose = box->isVisible();
        switch (finish) {
        case Finish::ClickYes:
            box->button(QMessageBox::Yes)->click();
            break;
        case Finish::ClickNo:
            box->button(QMessageBox::No)->click();
            break;
        case Finish::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        }
    });
}

} // namespace

// QTest::addColumn<Finish> and QFETCH need Finish registered as a meta type.
Q_DECLARE_METATYPE(Finish)

class tst_MessageBox : public QObject {
    Q_OBJECT

private slots:
    void onlyYesOrNoCloses_data()
    {
        QTest::addColumn<Finish>("finish");
        QTest::addColumn<int>("answer");
        QTest::addRow("Yes clicked") << Finish::ClickYes << Runtime::vbYes;
        QTest::addRow("No clicked") << Finish::ClickNo << Runtime::vbNo;
        QTest::addRow("Enter takes the default Yes") << Finish::Enter << Runtime::vbYes;
    }

    void onlyYesOrNoCloses()
    {
        QFETCH(Finish, finish);
        QFETCH(int, answer);

        Seen seen;
        answerWhenOpen(seen, finish);
        const int result =
            Runtime::MsgBox(QStringLiteral("First line\rSecond line"), QStringLiteral("Real-Time Confirm"));

        QVERIFY(seen.found);
        QCOMPARE(seen.title, QStringLiteral("Real-Time Confirm"));
        QCOMPARE(seen.text, QStringLiteral("First line\nSecond line"));
        QVERIFY2(seen.openAfterEsc, "Esc closed the question");
        QVERIFY2(seen.openAfterClose, "a close closed the question");
        QVERIFY2(!seen.closeButtonHint, "the question offers a close button");
        QCOMPARE(result, answer);
    }

    void buttonsSpeakTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addRow("German") << "de_DE" << true << "&Ja"
                                << "&Nein";
        QTest::addRow("English (no translation needed)") << "en_US" << false << "&Yes"
                                                         << "&No";
    }

    void buttonsSpeakTheUsersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, translated);
        QFETCH(QString, yes);
        QFETCH(QString, no);

        // The return value says whether a translation was loaded; en_US needs none, so false is
        // expected there.
        QCOMPARE(Runtime::App::installToolkitTranslation(QLocale(locale)), translated);
        Seen seen;
        answerWhenOpen(seen, Finish::ClickNo);
        QCOMPARE(Runtime::MsgBox(QStringLiteral("Sure?"), QStringLiteral("Question")), Runtime::vbNo);
        // The program's own texts stay as they are.
        QCOMPARE(seen.title, QStringLiteral("Question"));
        QCOMPARE(seen.text, QStringLiteral("Sure?"));
        QCOMPARE(seen.yesText, yes);
        QCOMPARE(seen.noText, no);

        // The translators installed above are found as children of the application; removing and
        // deleting them lets the next row start from untranslated buttons.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

// This test shows real widgets, so it needs the full application rather than the GUI-less main.
QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
