#pragma once

#include <QLocale>
#include <QString>
#include <functional>

// The program as a whole: its command line, version, the screen, and ending at once.
namespace Runtime::App {

// The text after the program's name: the arguments joined with single blanks.
QString commandLine();
void setCommandLine(int argc, const char *const *argv);
void setCommandLineText(const QString &text);

int versionMajor();
int versionMinor();
int versionRevision();

// The primary screen's size in twips.
double screenWidth();
double screenHeight();

// Keeps the program from launching a session bus of its own. Where no session bus is set
// (DBUS_SESSION_BUS_ADDRESS unset or empty, and no user bus socket at
// $XDG_RUNTIME_DIR/bus), libdbus would "autolaunch" one on the first session-bus
// connection that Qt makes (the tray's availability check, which looks for a
// StatusNotifierItem watcher, and the accessibility bridge): a dbus-daemon that outlives
// the program and a file under ~/.dbus. Setting the address to "disabled:" makes those
// connections fail at once instead, so the tray check answers from the X11 tray alone.
// Call it before the QApplication is made. Returns whether it set the address.
bool preventSessionBusAutolaunch();

// Loads Qt's own translation (qtbase_<language>) for the locale from Qt's translations
// folder, so the toolkit's texts (the Yes and No buttons, the text boxes' context menus)
// speak the user's language; the program's own texts are fixed. Needs the application
// object, which owns the translator. Returns whether a translation was found.
bool installToolkitTranslation(const QLocale &locale = QLocale::system());

// Ends the program at once: no handler, event or destructor runs after it.
void end();

// Test seam: while set, end() calls the handler instead of ending the process and then
// returns. Callers call end() last, so nothing of theirs runs after it either way.
void setEndHandler(std::function<void()> handler);

} // namespace Runtime::App
