#include "colour.h"
#include "deferredupdates.h"
#include "frmmain.h"
#include "resultview.h"
#include "seams.h"
#include "twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QtTest>
#include <functional>

using Runtime::Bounds;
using Runtime::Control;

namespace {

Control *controlNamed(frmMain &w, const QString &name)
{
    const std::pair<const char *, Control *> controls[] = {{"Label1", &w.Label1},
                                                           {"txtWord", &w.txtWord},
                                                           {"chkShowStats", &w.chkShowStats},
                                                           {"chkRealTimeDisplay", &w.chkRealTimeDisplay},
                                                           {"chkConfirmLong", &w.chkConfirmLong},
                                                           {"cmdAction", &w.cmdAction},
                                                           {"cmdCopy", &w.cmdCopy},
                                                           {"cmdExit", &w.cmdExit},
                                                           {"pctSysTray", &w.pctSysTray},
                                                           {"Label2", &w.Label2},
                                                           {"txtReturn", &w.txtReturn},
                                                           {"shpStatus", &w.shpStatus},
                                                           {"lblStatus", &w.lblStatus},
                                                           {"lblTimePassed", &w.lblTimePassed},
                                                           {"lblTimeRemaining", &w.lblTimeRemaining},
                                                           {"lblSpeed", &w.lblSpeed}};
    for (const auto &[controlName, control] : controls)
        if (name == QLatin1String(controlName))
            return control;
    return nullptr;
}

QString widgetText(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *box = qobject_cast<ListView::ResultView *>(widget))
        return box->text().toString();
    return QString();
}

// Sets the application's palette (a desktop colour scheme) or font (the desktop font)
// for one test and puts the old one back.
class SchemeScope {
public:
    explicit SchemeScope(const QPalette &scheme) : m_saved(QApplication::palette())
    {
        QApplication::setPalette(scheme);
    }
    ~SchemeScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

class FontScope {
public:
    explicit FontScope(double points) : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~FontScope() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

// A dark scheme as desktops ship them: light text on dark faces, grey disabled text.
QPalette darkScheme()
{
    QPalette scheme = QApplication::palette();
    const QColor face(0x31, 0x36, 0x3B);
    const QColor text(0xEF, 0xF0, 0xF1);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        scheme.setColor(role, face);
    scheme.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        scheme.setColor(role, text);
    scheme.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6E, 0x71, 0x75));
    return scheme;
}

// The greatest contrast between any pixel of the area and the background: the text's
// own colour where its strokes cover whole pixels.
double textContrast(const QImage &image, const QRect &area, const QColor &background)
{
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, Runtime::contrastRatio(image.pixelColor(x, y), background));
    return most;
}

// The colour of the pixel in the area that contrasts most with the background.
QColor strongestColour(const QImage &image, const QRect &area, const QColor &background)
{
    QColor strongest = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Runtime::contrastRatio(image.pixelColor(x, y), background)
                > Runtime::contrastRatio(strongest, background))
                strongest = image.pixelColor(x, y);
    return strongest;
}

// Where each text control draws its text, in the window's coordinates, with the
// flags it draws it with.
struct TextPlace {
    QRect area;
    int flags;
};

TextPlace labelText(QLabel *label)
{
    // Qt's label: contents less margin, and less an indent of half an x on the sides the
    // text is aligned to when it has a frame and no indent of its own.
    QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    const Qt::Alignment align = label->alignment();
    if (indent > 0)
        area.adjust(align & Qt::AlignLeft ? indent : 0, align & Qt::AlignTop ? indent : 0,
                    align & Qt::AlignRight ? -indent : 0, align & Qt::AlignBottom ? -indent : 0);
    return {area.translated(label->pos()), int(align) | Qt::TextShowMnemonic};
}

TextPlace checkBoxText(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    return {area.translated(box->pos()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic};
}

TextPlace buttonText(QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return {area.translated(button->pos()), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic};
}

TextPlace lineEditText(QLineEdit *edit)
{
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    return {edit->geometry().adjusted(frame, frame, -frame, -frame), Qt::AlignLeft | Qt::AlignVCenter};
}

// Whether the text, laid out as the control lays it out, lies wholly inside its area.
bool textFits(const TextPlace &place, const QFontMetrics &metrics, const QString &text, QString *why)
{
    const QRect needed = metrics.boundingRect(place.area, place.flags, text);
    if (place.area.contains(needed))
        return true;
    *why = QStringLiteral("'%1' needs %2x%3 at (%4,%5) but has %6x%7 at (%8,%9)")
               .arg(text)
               .arg(needed.width())
               .arg(needed.height())
               .arg(needed.x())
               .arg(needed.y())
               .arg(place.area.width())
               .arg(place.area.height())
               .arg(place.area.x())
               .arg(place.area.y());
    return false;
}

} // namespace

class tst_Layout : public QObject {
    Q_OBJECT

private slots:
    void controls_data()
    {
        // The row's name is the control's.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width"); // < 0: sizes itself to its text
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::addRow("Label1") << "Enter &word to find combinations of:" << 0.0 << 0.0 << -1.0 << -1.0 << true << true;
        QTest::addRow("txtWord") << "" << 0.0 << 240.0 << 3612.0 << 288.0 << true << true;
        QTest::addRow("chkShowStats") << "Show s&peed stats" << 0.0 << 600.0 << 3612.0 << 220.0 << true << true;
        QTest::addRow("chkRealTimeDisplay")
            << "&Real-time result display" << 0.0 << 840.0 << 3612.0 << 220.0 << true << true;
        QTest::addRow("chkConfirmLong") << "Confirm &long process" << 0.0 << 1080.0 << 3612.0 << 220.0 << true << true;
        QTest::addRow("cmdAction") << "&Start" << 0.0 << 1320.0 << 1092.0 << 612.0 << false << true;
        QTest::addRow("cmdCopy") << "Send to &Clipboard" << 1320.0 << 1320.0 << 1092.0 << 612.0 << false << true;
        QTest::addRow("cmdExit") << "E&xit" << 2640.0 << 1320.0 << 1092.0 << 612.0 << true << true;
        QTest::addRow("pctSysTray") << "" << 3360.0 << 1920.0 << -1.0 << -1.0 << true << false;
        QTest::addRow("Label2") << "&Combinations:" << 0.0 << 2040.0 << -1.0 << -1.0 << true << true;
        QTest::addRow("txtReturn") << "" << 0.0 << 2280.0 << 3732.0 << 2652.0 << true << true;
        QTest::addRow("shpStatus") << "" << 0.0 << 4992.0 << 12.0 << 252.0 << true << true;
        QTest::addRow("lblStatus") << "Ready" << 0.0 << 4992.0 << 3732.0 << 252.0 << true << true;
        QTest::addRow("lblTimePassed") << "" << 0.0 << 5280.0 << 3732.0 << 252.0 << true << true;
        QTest::addRow("lblTimeRemaining") << "" << 0.0 << 5520.0 << 3732.0 << 252.0 << true << true;
        QTest::addRow("lblSpeed") << "" << 0.0 << 5760.0 << 3732.0 << 252.0 << true << true;
    }
    void controls()
    {
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QFETCH(QString, text);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        frmMain w;
        w.Show();
        Control *control = controlNamed(w, name);
        QVERIFY(control);
        QWidget *widget = control->widget();
        QVERIFY(widget);
        const Bounds &bounds = control->bounds();
        QCOMPARE(bounds.left, left);
        QCOMPARE(bounds.top, top);
        if (width >= 0) {
            QCOMPARE(bounds.width, width);
            QCOMPARE(bounds.height, height);
        }
        // Twips become pixels at 1440 / DPI twips a pixel.
        const QRect expected(Runtime::pixelsFromTwipsX(bounds.left), Runtime::pixelsFromTwipsY(bounds.top),
                             Runtime::pixelsFromTwipsX(bounds.width), Runtime::pixelsFromTwipsY(bounds.height));
        QCOMPARE(widget->geometry(), expected);
        QCOMPARE(widgetText(widget), text);
        QCOMPARE(widget->isEnabled(), enabled);
        QCOMPARE(widget->isVisible(), visible);
    }

    void twipsAreFifteenToAPixelAt96Dpi()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
        QCOMPARE(Runtime::twipsPerPixelX(), 15.0);
        QCOMPARE(Runtime::pixelsFromTwipsX(3612), 241); // 240.8
        QCOMPARE(Runtime::pixelsFromTwipsY(288), 19);   // 19.2
    }

    void labelsTakeTheWidthOfTheirText()
    {
        frmMain w;
        for (Runtime::Label *label : {&w.Label1, &w.Label2}) {
            auto *widget = static_cast<QLabel *>(label->widget());
            QCOMPARE(widget->size(), widget->sizeHint());
            QCOMPARE(label->bounds().width, Runtime::twipsFromPixelsX(widget->width()));
        }
    }

    void window()
    {
        frmMain w;
        QDialog *window = w.form.dialog();
        QCOMPARE(window->windowTitle(), QStringLiteral("Lettrune"));
        QCOMPARE(w.form.caption(), QStringLiteral("Lettrune"));
        QCOMPARE(window->size(), QSize(Runtime::pixelsFromTwipsX(3768), Runtime::pixelsFromTwipsY(5976)));
        QCOMPARE(window->minimumSize(), window->maximumSize()); // fixed single border
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.form.backColor(), Runtime::ButtonFace);
        QVERIFY(!window->windowIcon().isNull());
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(16, 16)));
    }

    void initialSettings()
    {
        frmMain w;
        QCOMPARE(w.chkShowStats.value(), 1);
        QCOMPARE(w.chkRealTimeDisplay.value(), 0);
        QCOMPARE(w.chkConfirmLong.value(), 1);
        QCOMPARE(w.txtReturn.toolTip(), QStringLiteral("0 combos found"));
        QCOMPARE(w.txtReturn.widget()->toolTip(), QStringLiteral("0 combos found"));
        auto *box = qobject_cast<ListView::ResultView *>(w.txtReturn.widget());
        QVERIFY(box);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QTest::keyClicks(box, QStringLiteral("typed"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(w.txtReturn.text().isEmpty());
        QVERIFY(box->text().isEmpty());
        QCOMPARE(w.shpStatus.fillColor(), Runtime::LightPink);
        QVERIFY(!w.tmrTimeRemaining.enabled());
        QCOMPARE(w.tmrTimeRemaining.interval(), 1000);
        QVERIFY(static_cast<QPushButton *>(w.cmdAction.widget())->isDefault());
    }

    // The bar lies beneath the status line, which draws its text over it.
    void barLiesBeneathStatusLine()
    {
        frmMain w;
        const QObjectList children = w.form.widget()->children();
        QVERIFY(children.indexOf(w.shpStatus.widget()) < children.indexOf(w.lblStatus.widget()));
        QVERIFY(w.lblStatus.widget()->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(static_cast<QLabel *>(w.lblStatus.widget())->frameShape(), QFrame::Box);
    }

    // The figures the behaviour takes from the layout: a full bar is as wide as the
    // status line, and the statistics band is the bottom 720 twips, which hold the three
    // statistics labels and nothing above them.
    void figuresFollowTheLayout()
    {
        frmMain w;
        QCOMPARE(frmMain::fullBarWidth, 3732.0);
        QCOMPARE(frmMain::fullBarWidth, w.lblStatus.bounds().width);
        QCOMPARE(frmMain::statisticsBandHeight, 720.0);
        const double bandTop = w.form.clientHeight() - frmMain::statisticsBandHeight;
        QCOMPARE(bandTop, 5256.0);
        for (Runtime::Label *row : {&w.lblTimePassed, &w.lblTimeRemaining, &w.lblSpeed})
            QVERIFY(row->bounds().top >= bandTop);
        QVERIFY(w.lblStatus.bounds().top + w.lblStatus.bounds().height <= bandTop);
    }

    void popupMenu()
    {
        frmMain w;
        QMenu *menu = w.mnuContext.menu();
        QCOMPARE(w.mnuContext.caption(), QStringLiteral("SysTray Context Menu"));
        QVERIFY(!menu->isVisible());
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("&Start"));
        QVERIFY(!actions[0]->isEnabled());
        QCOMPARE(actions[1]->text(), QStringLiteral("Send to &Clipboard"));
        QVERIFY(!actions[1]->isEnabled());
        QCOMPARE(actions[2]->text(), QStringLiteral("E&xit"));
        QVERIFY(actions[2]->isEnabled());
    }

    // The focus cycles through the controls that take it, in tab order, skipping the
    // disabled ones; the word box has it first.
    void tabOrder()
    {
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        QCOMPARE(QApplication::focusWidget(), w.txtWord.widget());
        const QList<QWidget *> idleCycle = {w.chkShowStats.widget(),   w.chkRealTimeDisplay.widget(),
                                            w.chkConfirmLong.widget(), w.cmdExit.widget(),
                                            w.txtReturn.widget(),      w.txtWord.widget()};
        for (QWidget *next : idleCycle) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        w.txtWord.setText(QStringLiteral("tea")); // enables Start
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.cmdAction.widget());
    }

    void accessKeys_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("valueAfter"); // for a check box; -1 for a move of the focus
        QTest::addColumn<bool>("lockedForSearch");
        QTest::addRow("W goes to the word box") << 'w' << "txtWord" << -1 << false;
        QTest::addRow("W in a search skips the locked boxes") << 'w' << "chkRealTimeDisplay" << -1 << true;
        QTest::addRow("C goes to the result box") << 'c' << "txtReturn" << -1 << true;
        QTest::addRow("P clicks the speed stats box") << 'p' << "chkShowStats" << 0 << false;
        QTest::addRow("R clicks the live display box") << 'r' << "chkRealTimeDisplay" << 1 << false;
        QTest::addRow("L clicks the long-process box") << 'l' << "chkConfirmLong" << 0 << false;
    }
    void accessKeys()
    {
        QFETCH(char, key);
        QFETCH(QString, control);
        QFETCH(int, valueAfter);
        QFETCH(bool, lockedForSearch);
        TestSeams seams;
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        if (lockedForSearch) {
            // What a running search disables; Send to Clipboard stays disabled, so the
            // C of "&Combinations:" is the only one left.
            w.txtWord.setEnabled(false);
            w.chkShowStats.setEnabled(false);
            w.chkConfirmLong.setEnabled(false);
            Runtime::DeferredUpdates::flush();
        }
        w.cmdExit.widget()->setFocus();
        QTest::keyClick(w.form.widget(), key, Qt::AltModifier);
        if (valueAfter < 0) {
            QCOMPARE(QApplication::focusWidget(), controlNamed(w, control)->widget());
            return;
        }
        // The click comes at once, not from a timer.
        QCOMPARE(static_cast<Runtime::CheckBox *>(controlNamed(w, control))->value(), valueAfter);
    }

    // C is the access key of both "Send to &Clipboard" and "&Combinations:". While both
    // can take the focus, Alt+C alternates between the button and the list and never
    // copies; Enter or Space on the button then does.
    void sharedAccessKeyAlternates()
    {
        TestSeams seams;
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        w.cmdCopy.setEnabled(true);
        Runtime::DeferredUpdates::flush();
        w.cmdExit.widget()->setFocus();
        for (QWidget *expected : {w.cmdCopy.widget(), w.txtReturn.widget(), w.cmdCopy.widget()}) {
            QTest::keyClick(w.form.widget(), 'c', Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Ready"));
    }

    // Colour schemes ------------------------------------------------------------------

    // After "Done!" the window and the check boxes are light green, whatever the scheme;
    // during a search the pink bar runs under the status line. Every text on them keeps a
    // contrast of 4.5:1, and the status text beside the bar keeps the scheme's own colour.
    void textIsLegibleOnTheFixedColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addRow("light scheme") << false;
        QTest::addRow("dark scheme") << true;
    }
    void textIsLegibleOnTheFixedColours()
    {
        QFETCH(bool, dark);
        const SchemeScope scheme(dark ? darkScheme() : QApplication::palette());
        const QColor schemeText = QApplication::palette().color(QPalette::WindowText);
        const QColor face = QApplication::palette().color(QPalette::Button);
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.widget()));

        // The window after a finished search.
        w.lblStatus.setCaption(QStringLiteral("Done! (6 combinations found)"));
        w.lblTimePassed.setCaption(QStringLiteral("Time Passed:0:00:01"));
        w.lblTimeRemaining.setCaption(QStringLiteral("Time Left:0:00:00"));
        w.lblSpeed.setCaption(QStringLiteral("Rate:6 words/sec"));
        w.form.setBackColor(Runtime::LightGreen);
        for (Runtime::CheckBox *box : {&w.chkShowStats, &w.chkRealTimeDisplay, &w.chkConfirmLong})
            box->setBackColor(Runtime::LightGreen);
        Runtime::DeferredUpdates::flush();
        const QColor green = Runtime::toQColor(Runtime::LightGreen);
        QImage image = w.form.widget()->grab().toImage();
        QList<std::pair<QString, QRect>> texts;
        for (Runtime::Label *label :
             {&w.Label1, &w.Label2, &w.lblStatus, &w.lblTimePassed, &w.lblTimeRemaining, &w.lblSpeed})
            texts.append({label->caption(), labelText(static_cast<QLabel *>(label->widget())).area});
        for (Runtime::CheckBox *box : {&w.chkShowStats, &w.chkRealTimeDisplay, &w.chkConfirmLong}) {
            texts.append({box->caption(), checkBoxText(static_cast<QCheckBox *>(box->widget())).area});
            // Disabled text keeps the scheme's faint colour; enabled text keeps the
            // scheme's colour wherever that reads well.
            const QPalette palette = box->widget()->palette();
            QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText),
                     QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
            QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), dark ? QColor(Qt::black) : schemeText);
        }
        for (const auto &[text, area] : texts) {
            const double contrast = textContrast(image, area.intersected(image.rect()), green);
            QVERIFY2(contrast >= Runtime::minimumTextContrast,
                     qPrintable(QStringLiteral("'%1' on light green: %2:1").arg(text).arg(contrast)));
            if (!dark) // a light scheme draws in its own text colour, as before
                QCOMPARE(strongestColour(image, area.intersected(image.rect()), green), schemeText);
        }

        // A search under way: the bar covers the status line's first 50 pixels.
        w.form.setBackColor(Runtime::ButtonFace);
        w.lblStatus.setCaption(QStringLiteral("50% done (3 of 6)"));
        w.shpStatus.setWidth(Runtime::twipsFromPixelsX(50));
        Runtime::DeferredUpdates::flush();
        image = w.form.widget()->grab().toImage();
        const QRect text = labelText(static_cast<QLabel *>(w.lblStatus.widget())).area;
        const QRect bar = w.shpStatus.widget()->geometry();
        QCOMPARE(bar.width(), 50);
        const QColor pink = Runtime::toQColor(Runtime::LightPink);
        const QRect overBar = text.intersected(bar);
        const QRect besideBar = text.adjusted(bar.right() + 1 - text.left(), 0, 0, 0);
        const double onPink = textContrast(image, overBar, pink);
        const double onFace = textContrast(image, besideBar, face);
        QVERIFY2(onPink >= Runtime::minimumTextContrast, qPrintable(QStringLiteral("over the bar: %1:1").arg(onPink)));
        QVERIFY2(onFace >= Runtime::minimumTextContrast, qPrintable(QStringLiteral("beside it: %1:1").arg(onFace)));
        QCOMPARE(strongestColour(image, besideBar, face), schemeText);
        QCOMPARE(strongestColour(image, overBar, pink), dark ? QColor(Qt::black) : schemeText);
    }

    // Desktop fonts ---------------------------------------------------------------------

    // A larger desktop font raises the resolution in proportion: twips grow in pixels,
    // so the window grows with its text while every place and size stays the same in
    // twips, and no caption is cut off.
    void layoutHoldsAtEveryDesktopFont_data()
    {
        QTest::addColumn<double>("points");
        QTest::addRow("8 pt") << 8.0;
        QTest::addRow("9 pt") << 9.0;
        QTest::addRow("11 pt") << 11.0;
        QTest::addRow("12 pt") << 12.0;
        QTest::addRow("14 pt") << 14.0;
    }
    void layoutHoldsAtEveryDesktopFont()
    {
        QFETCH(double, points);
        const FontScope font(points);
        // 15 twips a pixel at 96 DPI and 9 points or less; at a larger size, fewer in
        // proportion, or a little fewer still where the text grows faster than its size.
        const double proportional = 15.0 * 9 / std::max(points, 9.0);
        const double twipsPerPixel = Runtime::twipsPerPixelX();
        QVERIFY2(twipsPerPixel <= proportional && twipsPerPixel > 0.95 * proportional,
                 qPrintable(QString::number(twipsPerPixel)));
        if (points <= 9)
            QCOMPARE(twipsPerPixel, 15.0);
        QCOMPARE(Runtime::twipsPerPixelY(), twipsPerPixel);
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.widget()));
        QCOMPARE(w.form.widget()->size(), QSize(Runtime::pixelsFromTwipsX(3768), Runtime::pixelsFromTwipsY(5976)));
        QCOMPARE(w.form.widget()->width(), qRound(3768 / twipsPerPixel));

        // Places and sizes in twips are those of the layout at every font.
        const std::pair<Control *, Bounds> placed[] = {
            {&w.txtWord, {0, 240, 3612, 288}},         {&w.chkShowStats, {0, 600, 3612, 220}},
            {&w.chkConfirmLong, {0, 1080, 3612, 220}}, {&w.cmdCopy, {1320, 1320, 1092, 612}},
            {&w.txtReturn, {0, 2280, 3732, 2652}},     {&w.lblStatus, {0, 4992, 3732, 252}},
            {&w.lblSpeed, {0, 5760, 3732, 252}}};
        for (const auto &[control, bounds] : placed) {
            QCOMPARE(control->bounds().left, bounds.left);
            QCOMPARE(control->bounds().top, bounds.top);
            QCOMPARE(control->bounds().width, bounds.width);
            QCOMPARE(control->bounds().height, bounds.height);
            QCOMPARE(control->widget()->geometry(), Runtime::pixelRect(bounds));
        }

        const QFontMetrics metrics = w.form.widget()->fontMetrics();
        QCOMPARE(w.lblStatus.widget()->font().pointSizeF(), points);
        QString why;
        auto check = [&](const TextPlace &place, const QString &text) {
            QVERIFY2(textFits(place, metrics, text, &why), qPrintable(why));
        };
        for (Runtime::Label *label : {&w.Label1, &w.Label2})
            check(labelText(static_cast<QLabel *>(label->widget())), label->caption());
        for (Runtime::CheckBox *box : {&w.chkShowStats, &w.chkRealTimeDisplay, &w.chkConfirmLong})
            check(checkBoxText(static_cast<QCheckBox *>(box->widget())), box->caption());
        for (Runtime::CommandButton *button : {&w.cmdAction, &w.cmdCopy, &w.cmdExit})
            check(buttonText(button->button()), button->caption());
        check(buttonText(w.cmdAction.button()), QStringLiteral("&Stop"));
        check(lineEditText(static_cast<QLineEdit *>(w.txtWord.widget())), QStringLiteral("MISSISSIPPI"));
        // The status line's and the statistics' texts, the longest for a ten-letter word
        // (an abort with seven-digit counts outgrows the line's 3732 twips at any font).
        const TextPlace status = labelText(static_cast<QLabel *>(w.lblStatus.widget()));
        for (const char *text : {"Ready", "Sent to clipboard", "Aborting...", "100% done (3628800 of 3628800)",
                                 "Done! (3628800 combinations found)", "Aborted! (5040 of 40320 combos found)"})
            check(status, QString::fromLatin1(text));
        check(labelText(static_cast<QLabel *>(w.lblTimePassed.widget())), QStringLiteral("Time Passed:10:00:00"));
        check(labelText(static_cast<QLabel *>(w.lblTimeRemaining.widget())), QStringLiteral("Time Left:100:00:00"));
        check(labelText(static_cast<QLabel *>(w.lblSpeed.widget())), QStringLiteral("Rate:123456.78 words/sec"));
    }

    // A status of long counts (20 digits each, the most a run can reach) wraps, and the
    // status line grows upward over the list's bottom to show all of it, the bar under it
    // alike; the list gives up those rows. A status that fits puts everything back.
    void longStatusShowsWhole_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("status");
        const QString counts = QStringLiteral("51090942171709440000");
        for (const double points : {9.0, 14.0}) {
            const QByteArray font = QByteArray::number(points) + " pt, ";
            QTest::addRow("%s", (font + "progress").constData())
                << points << QStringLiteral("19% done (%1 of %1)").arg(counts);
            QTest::addRow("%s", (font + "done").constData())
                << points << QStringLiteral("Done! (%1 combinations found)").arg(counts);
            QTest::addRow("%s", (font + "aborted").constData())
                << points << QStringLiteral("Aborted! (%1 of %1 combos found)").arg(counts);
        }
    }
    void longStatusShowsWhole()
    {
        QFETCH(double, points);
        QFETCH(QString, status);
        const FontScope font(points);
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.widget()));
        auto *label = static_cast<QLabel *>(w.lblStatus.widget());
        w.shpStatus.setWidth(1866);
        w.lblStatus.setCaption(status);
        w.shpStatus.sync();
        w.lblStatus.sync();

        TextPlace place = labelText(label);
        place.flags |= Qt::TextWordWrap;
        QString why;
        QVERIFY2(textFits(place, label->fontMetrics(), status, &why), qPrintable(why));
        QVERIFY(label->geometry().top() < Runtime::pixelRect(w.lblStatus.bounds()).top());
        QCOMPARE(label->geometry().bottom(), Runtime::pixelRect(w.lblStatus.bounds()).bottom());
        QVERIFY(w.txtReturn.widget()->geometry().bottom() < label->geometry().top());
        QCOMPARE(w.shpStatus.widget()->geometry().top(), label->geometry().top());
        QCOMPARE(w.shpStatus.widget()->geometry().height(), label->geometry().height());
        QCOMPARE(w.lblStatus.bounds().top, 4992.0);
        QCOMPARE(w.lblStatus.bounds().height, 252.0);

        w.lblStatus.setCaption(QStringLiteral("Ready"));
        w.lblStatus.sync();
        QCOMPARE(label->geometry(), Runtime::pixelRect(w.lblStatus.bounds()));
        QCOMPARE(w.txtReturn.widget()->geometry(), Runtime::pixelRect(w.txtReturn.bounds()));
        QCOMPARE(w.shpStatus.widget()->geometry(), Runtime::pixelRect(w.shpStatus.bounds()));
    }

    // Enter runs Start while it is the default button; Esc clicks Exit.
    void enterAndEscape()
    {
        TestSeams seams;
        frmMain w;
        w.Show();
        QVERIFY(QTest::qWaitForWindowActive(w.form.widget()));
        QTest::keyClicks(w.txtWord.widget(), QStringLiteral("tea"));
        QCOMPARE(w.txtWord.text(), QStringLiteral("tea"));
        QVERIFY(w.cmdAction.enabled());
        QTest::keyClick(w.txtWord.widget(), Qt::Key_Return);
        QCOMPARE(w.lblStatus.caption(), QStringLiteral("Done! (6 combinations found)"));
        QCOMPARE(seams.endCalls, 0);
        QTest::keyClick(w.form.widget(), Qt::Key_Escape);
        QCOMPARE(seams.endCalls, 1);
    }
};

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
