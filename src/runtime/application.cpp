/*
 * Holds program-wide state and the exit path. The command line and the end handler live in
 * function-local statics that are set at start-up and read later. The screen size and the version
 * are computed on each call, from the primary screen and from build-time macros.
 */
#include "application.h"

#include "twips.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace Runtime::App {

namespace {
QString &commandLineText()
{
    static QString text;
    return text;
}

std::function<void()> &endHandler()
{
    static std::function<void()> handler;
    return handler;
}

QRect screenRect()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the rectangle is empty, so both sizes come out as 0.
    return screen ? screen->geometry() : QRect();
}
} // namespace

QString commandLine() { return commandLineText(); }

void setCommandLine(int argc, const char *const *argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    // The loop starts at 1 to drop the program's own name. Arguments "ab" and "cd" join to "ab
    // cd", and no arguments give an empty text.
    commandLineText() = words.join(QLatin1Char(' '));
}

void setCommandLineText(const QString &text) { commandLineText() = text; }

int versionMajor() { return LETTRUNE_VERSION_MAJOR; }
int versionMinor() { return LETTRUNE_VERSION_MINOR; }
int versionRevision() { return LETTRUNE_VERSION_PATCH; }

double screenWidth() { return screenRect().width() * twipsPerPixelX(); }
double screenHeight() { return screenRect().height() * twipsPerPixelY(); }

bool preventSessionBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    struct stat userBus {};
    // If a socket already exists at that path, the variable is left untouched and the function
    // returns false.
    if (!runtimeDir.isEmpty() && ::stat((runtimeDir + "/bus").constData(), &userBus) == 0 && S_ISSOCK(userBus.st_mode))
        return false;
    return qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

bool installToolkitTranslation(const QLocale &locale)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // If no translation file was found, the translator is freed here rather than left under
        // the application object.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void end()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    // std::_Exit runs no atexit handlers and does not flush stdio, so buffered output is flushed
    // first.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

void setEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

} // namespace Runtime::App
