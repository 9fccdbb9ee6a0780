#pragma once

#include "captiontext.h"
#include "control.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace Runtime {

class Shape;

// A caption on the window. Click and MouseMove are raised for the user's mouse over it.
class Label : public Control {
public:
    void create(QWidget *parent, const QString &caption, const Bounds &bounds, bool autoSize);

    QString caption() const { return m_caption.toString(); }
    void setCaption(const CaptionText &caption);
    // A thin frame around the caption (the status line has one).
    void setFixedSingleBorder();
    // A shape lying beneath the label (the progress bar under the status line): the
    // caption's text over it is drawn legible on the shape's fill colour.
    void setUnderlay(Shape &underlay);
    // While the caption needs more lines than the label's height holds at its width, the
    // label and its underlay grow upward by those lines over `yielding`, which gives up as
    // much at its bottom, so the whole caption is in sight; a caption that fits puts all
    // three back in their bounds. Measured at each caption change: O(caption).
    void setGrowsUpwardOver(Control &yielding);
    // Lets Alt plus the caption's access key move the focus to this control, or past it
    // to the next one in tab order while it cannot take the focus.
    void setBuddy(Control &target);

    std::function<void()> Click;
    std::function<void(const MouseArgs &)> MouseMove;

private:
    void syncWidget() override;
    void fitToText();
    void fitCaptionHeight();
    QLabel *label() const;
    CaptionText m_caption;
    bool m_autoSize = false;
    Shape *m_underlay = nullptr;
    Control *m_yielding = nullptr;
};

// A single-line text box the user types into. Setting the text from the program raises
// Change as typing does. Its widget is a WindowedLineEdit, so a word of any length costs
// as little to show and edit as a short one.
class TextBox : public Control {
public:
    void create(QWidget *parent, const Bounds &bounds);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    std::function<void()> Change;
    std::function<void()> Click;

private:
    void syncWidget() override;
    void typed(const QString &text);
    QString m_text;
};

// A push button; Click is raised by the mouse, its access key, and Enter or Esc when it
// is the window's default or cancel button.
class CommandButton : public Control {
public:
    void create(QWidget *parent, const QString &caption, const Bounds &bounds);

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void click();

    std::function<void()> Click;

    QPushButton *button() const;

private:
    void syncWidget() override;
    QString m_caption;
};

// A check box holding 0 (clear) or 1 (ticked). Click is raised after the value changed,
// by the user or by setValue.
class CheckBox : public Control {
public:
    void create(QWidget *parent, const QString &caption, const Bounds &bounds, int value);

    const QString &caption() const { return m_caption; }
    int value() const { return m_value; }
    void setValue(int value);
    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor colour);

    std::function<void()> Click;
    std::function<void(const MouseArgs &)> MouseMove;

private:
    void syncWidget() override;
    void toggledByUser(bool checked);
    QCheckBox *checkBox() const;
    QString m_caption;
    int m_value = 0;
    OleColor m_backColor = ButtonFace;
};

// A filled rectangle with no outline; the progress bar. Its width may be fractional twips.
class Shape : public Control {
public:
    void create(QWidget *parent, const Bounds &bounds, OleColor fill);

    double width() const { return m_bounds.width; }
    void setWidth(double twips);
    OleColor fillColor() const { return m_fill; }

private:
    void syncWidget() override;
    OleColor m_fill = 0;
};

} // namespace Runtime
