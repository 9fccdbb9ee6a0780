#pragma once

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

// Ends the program at once: no handler, event or destructor runs after it.
void end();

// Test seam: while set, end() calls the handler instead of ending the process and then
// returns. Callers call end() last, so nothing of theirs runs after it either way.
void setEndHandler(std::function<void()> handler);

} // namespace Runtime::App
