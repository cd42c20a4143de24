#pragma once
// The screen types the host offers in its menu, with the captions it passes.
#include <QList>
#include <QString>

struct ScreenMenuItem {
    int type;
    QString caption;
    QString group;
};

const QList<ScreenMenuItem>& screenMenu();
QString captionForType(int type);
