#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenuBar;

namespace Scrivolt {

// An item of a menu: its objectName, its text with its mnemonic, the keys
// that trigger it wherever the focus is in the window, and what it does.
struct MenuItemEntry
{
    const char *objectName;
    QString text;
    QList<QKeySequence> keys;
    std::function<void()> handler;
    // Where the window keeps the action, for the items it enables and
    // disables as the page changes.
    QAction **action = nullptr;
    bool startsEnabled = true;
};

struct MenuEntry
{
    const char *objectName;
    QString title;
    QList<MenuItemEntry> items;
};

// Builds the menus of the table on the bar, in the table's order.
void buildMenus(QMenuBar *bar, const QList<MenuEntry> &menus);

} // namespace Scrivolt
