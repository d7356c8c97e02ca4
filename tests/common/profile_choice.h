#pragma once

// Chooses a profile as the author does: Information > Article Details...
// opens the article manager, the profile is selected there, and OK pressed.

#include "common/dialog_driver.h"
#include "profiles/widgets/article_manager_dialog.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

inline void chooseProfile(QWidget *window, const QString &title)
{
    whenOpened<Scrivolt::ArticleManagerDialog>([&title](Scrivolt::ArticleManagerDialog *manager) {
        auto *list = child<QListWidget>(manager, QStringLiteral("List1"));
        const QList<QListWidgetItem *> found = list->findItems(title, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
        QTest::mouseClick(child<QPushButton>(manager, QStringLiteral("Command4")),
                          Qt::LeftButton);
    });
    auto *details = window->findChild<QAction *>(QStringLiteral("mnuConDetail"));
    QVERIFY(details);
    details->trigger();
}
