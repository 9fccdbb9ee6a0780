#pragma once

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace Runtime {

// Popup menu flags (Form::popupMenu): the right button chooses items too; the menu's
// right edge lies at X.
inline constexpr int TPM_RIGHTBUTTON = 2;
inline constexpr int TPM_RIGHTALIGN = 8;

// An item of a popup menu: caption, enabled state and Click.
class MenuItem {
public:
    MenuItem() = default;
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void click();

    QAction *action() const { return m_action; }

    std::function<void()> Click;

private:
    friend class PopupMenu;
    QAction *m_action = nullptr;
    QString m_caption;
    bool m_enabled = true;
};

// A menu that is never shown as a menu bar, only opened at a point as a popup.
class PopupMenu {
public:
    explicit PopupMenu(const QString &caption);
    ~PopupMenu();

    void addItem(MenuItem &item, const QString &caption, bool enabled);
    // Whether a right-button click chooses an item too; by default only the left one does.
    void setRightButtonChooses(bool chooses);
    QMenu *menu() const { return m_menu.get(); }
    const QString &caption() const { return m_caption; }

private:
    QString m_caption;
    std::unique_ptr<QMenu> m_menu;
};

} // namespace Runtime
