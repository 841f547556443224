#include "commandline.h"
#include "translations.h"
#include "version.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

namespace {

// QGuiApplication looks for a sandbox's flatpak-info in the user's runtime folder,
// and without XDG_RUNTIME_DIR Qt warns on standard error before taking a folder of
// its own choosing. A sandbox always sets the variable: without it, an empty
// private folder (0700) answers the same, silently, and goes when the program ends.
std::unique_ptr<QTemporaryDir> runtimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>();
    if (folder->isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

} // namespace

int main(int argc, char *argv[])
{
    // The report lays its pages out with fonts, which needs a GUI application; it
    // never opens a window, so it runs on the offscreen platform unless told otherwise.
    // Made before the application and removed after it (see runtimeFolder).
    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && !std::strcmp(argv[1], "report")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        runtime = runtimeFolder();
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("school-db");
    QCoreApplication::setApplicationVersion(SCHOOL_OFFICE_VERSION);
    // Before anything is printed: every text, --help and errors too, in the user's language.
    i18n::install(*application, QLocale::system(), false);
    return schooldb::runCommandLine(QCoreApplication::arguments());
}
