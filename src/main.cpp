#include "announcementpacer.h"
#include "application.h"
#include "frmmain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The whole command line is the word to search. Qt's own options are not read from
    // it, so no word can change how the program runs; they come from the environment.
    Runtime::App::setCommandLine(argc, argv);
    Runtime::App::preventSessionBusAutolaunch();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    application.setQuitOnLastWindowClosed(false);
    // Wayland compositors match the window to lettrune.desktop (and its icon) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("lettrune"));
    Runtime::App::installToolkitTranslation();
    Runtime::AnnouncementPacer::install();

    frmMain window;
    window.Form_Load();
    window.Show();
    return application.exec();
}
