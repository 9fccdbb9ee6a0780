#pragma once

#include "captiontext.h"
#include "control.h"

#include <QDialog>
#include <QString>
#include <functional>

namespace Runtime {

class CommandButton;
class MenuItem;
class PopupMenu;

// The top-level window: a fixed-size dialog-style window with minimize and close
// buttons, a default button (Enter) and a cancel button (Esc).
class Form : public Control {
public:
    // Client area in twips.
    void create(const QString &caption, double clientWidth, double clientHeight);

    QString caption() const { return m_caption.toString(); }
    void setCaption(const CaptionText &caption);
    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor colour);

    // The full outer height in twips (client area plus title bar and borders, as the
    // window system reports them). setHeight changes the client area by the same amount
    // as the outer height: the frame counted is the one measured at the first read, so
    // a height read before the window is shown still maps exactly onto the client area.
    double height() const;
    void setHeight(double twips);
    double clientHeight() const { return m_bounds.height; }

    void setIcon(const QIcon &icon);
    void setDefaultButton(CommandButton &button);
    void setCancelButton(CommandButton &button);

    void show();
    bool isVisible() const;

    // Opens the menu as a popup; TPM_RIGHTALIGN puts the menu's right edge at X,
    // TPM_RIGHTBUTTON lets the right button choose items as well as the left
    // (menu.h). X and Y are twips from the client area's top-left corner; the menu is
    // kept on the screen.
    // Returns once the menu has closed and the chosen item's Click has run.
    void popupMenu(PopupMenu &menu, int flags, double x, double y, MenuItem *defaultItem);

    QDialog *dialog() const { return static_cast<QDialog *>(widget()); }

    std::function<void()> Unload; // the user closes the window
    std::function<void()> Click;  // on the window's background
    std::function<void(const MouseArgs &)> MouseMove;

private:
    void syncWidget() override;
    int frameExtraPixels() const;
    CaptionText m_caption;
    OleColor m_backColor = ButtonFace;
    CommandButton *m_cancel = nullptr;
    mutable int m_frameAtFirstRead = -1;
    bool m_placed = false;
};

} // namespace Runtime
