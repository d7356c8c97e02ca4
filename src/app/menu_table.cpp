#include "app/menu_table.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Scrivolt {

void buildMenus(QMenuBar *bar, const QList<MenuEntry> &menus)
{
    for (const MenuEntry &entry : menus) {
        QMenu *menu = bar->addMenu(entry.title);
        menu->setObjectName(QLatin1StringView(entry.objectName));
        for (const MenuItemEntry &item : entry.items) {
            QAction *action = menu->addAction(item.text);
            action->setObjectName(QLatin1StringView(item.objectName));
            QObject::connect(action, &QAction::triggered, action, item.handler);
            if (!item.keys.isEmpty()) {
                action->setShortcuts(item.keys);
                action->setShortcutContext(Qt::WindowShortcut);
            }
            if (item.action)
                *item.action = action;
            action->setEnabled(item.startsEnabled);
        }
    }
}

} // namespace Scrivolt
