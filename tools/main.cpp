#include "commandline.h"
#include "translations.h"

#include <QGuiApplication>
#include <QLocale>
#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    // The report lays its pages out with fonts, which needs a GUI application; it
    // never opens a window, so it runs on the offscreen platform unless told otherwise.
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && !std::strcmp(argv[1], "report")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("school-db");
    QCoreApplication::setApplicationVersion(SCHOOL_VERSION);
    // Before anything is printed: every text, --help and errors too, in the user's language.
    i18n::install(*application, QLocale::system(), false);
    return schooldb::runCommandLine(QCoreApplication::arguments());
}
