#pragma once

#include "application.h"

#include <QString>

// "Lettrune 1.1.3": the program's name and version, built afresh at each use (the tray
// icon's tip, the idle title, the start of a run).
inline QString titleText()
{
    return QStringLiteral("Lettrune %1.%2.%3")
        .arg(Runtime::App::versionMajor())
        .arg(Runtime::App::versionMinor())
        .arg(Runtime::App::versionRevision());
}
