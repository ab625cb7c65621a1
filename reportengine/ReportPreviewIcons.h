#pragma once
#include <QIcon>
#include <QString>

// The icon theme's icon of that standard name, else the program's own drawing of it, so
// the buttons have pictures on desktops without an icon theme too.
QIcon PreviewIcon(const QString& name);
