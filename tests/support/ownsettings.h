#pragma once

#include <QSettings>
#include <QTemporaryDir>

// Points this test program's settings (QSettings, user scope) at a folder of its own, so that
// test programs run side by side (ctest -j) never read, write or clear each other's. Call
// before the first QSettings is made; the folder goes when the program ends.
inline void useOwnSettings()
{
    static QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}
