#pragma once

#include <QIcon>

// The program's icon: one picture at 32x32 and one at 16x16 pixels, 16 colours each.
// It is the window's icon and the tray icon's picture.
QIcon programIcon();
