#pragma once

#include <QLabel>

class QTextLayout;

namespace ListView {

// A label whose plain text wraps within the width its layout gives it: a longer text
// takes more lines, never more width, so its window keeps its size; a word longer than
// a line (a path, a long count) is broken where the line ends rather than run on out of
// sight.
//
//   auto *status = new WrappedLabel(panel);
//   status->setText(u"cannot read the word list /home/…/words: …"_s);   // wraps
//
// The text stays the label's own (text(), and what screen readers read, are as set).
// Its height for a width and its painting come from one layout of the text, so every
// line it asks room for is the line it paints. O(the text's length) a layout.
class WrappedLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the text out in lines of the given width; returns the height they take.
    int layOut(QTextLayout &layout, int width) const;
    // The margins around the text: the frame's and the label's margin.
    QMargins textMargins() const;
};

} // namespace ListView
