#include "menu.h"

#include <QAction>
#include <QMenu>

namespace Runtime {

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

PopupMenu::PopupMenu(const QString &caption) : m_caption(caption), m_menu(std::make_unique<QMenu>(caption)) {}

PopupMenu::~PopupMenu() = default;

void PopupMenu::addItem(MenuItem &item, const QString &caption, bool enabled)
{
    item.m_action = m_menu->addAction(caption);
    item.setCaption(caption);
    item.setEnabled(enabled);
    QObject::connect(item.m_action, &QAction::triggered, item.m_action, [&item] { item.click(); });
}

} // namespace Runtime
