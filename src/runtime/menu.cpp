#include "menu.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace Runtime {

namespace {
// Qt's menus choose an item on a release of either button; a popup menu here answers
// the left button only, unless it is opened for the right one.
class ButtonAwareMenu : public QMenu {
public:
    using QMenu::QMenu;
    bool rightButtonChooses = false;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::RightButton && !rightButtonChooses) {
            event->accept();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
};
} // namespace

void MenuItem::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_action)
        m_action->setText(caption);
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_action)
        m_action->setEnabled(enabled);
}

void MenuItem::click()
{
    if (Click)
        Click();
}

PopupMenu::PopupMenu(const QString &caption) : m_caption(caption), m_menu(std::make_unique<ButtonAwareMenu>(caption)) {}

void PopupMenu::setRightButtonChooses(bool chooses)
{
    static_cast<ButtonAwareMenu *>(m_menu.get())->rightButtonChooses = chooses;
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::addItem(MenuItem &item, const QString &caption, bool enabled)
{
    item.m_action = m_menu->addAction(caption);
    item.setCaption(caption);
    item.setEnabled(enabled);
    QObject::connect(item.m_action, &QAction::triggered, item.m_action, [&item] { item.click(); });
}

} // namespace Runtime
