/*
 * Starts the program: it answers help and version requests first, then sets up the application,
 * its language and the main window, opens a database and runs the event loop. The order matters:
 * the application's names come before the saved language is read, and the translators before any
 * window or translated text is made. The exit code is 0 after help, version or a start that opens
 * nothing, 2 for a bad command line, and otherwise the event loop's.
 */
#include "autobackup.h"
#include "databaselocation.h"
#include "firststart.h"
#include "form2.h"
#include "languagemenu.h"
#include "translations.h"
#include "units.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <cstdio>
#include <cstring>

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation; each use passes it through translate()
// once the translators are installed.
const char kUsage[] = QT_TRANSLATE_NOOP(
    "app",
    "Usage: school-office [--database FILE|URI]\n"
    "\n"
    "The school office: student records, courses, course registrations and the\n"
    "course selection report.\n"
    "\n"
    "Options:\n"
    "  --database FILE|URI\n"
    "                   the database file to open, or a database on a PostgreSQL\n"
    "                   server by its connection URI\n"
    "                   (postgresql://user@host:port/dbname); without it,\n"
    "                   School.MDB beside the executable if there is one, else the\n"
    "                   database opened last, else School.MDB in the user's data\n"
    "                   folder. When the file is missing, a start dialog offers to\n"
    "                   create it. The server's password is asked for when\n"
    "                   ~/.pgpass, PGPASSWORD or PGSERVICE do not give it.\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the version and exit\n");

// The usage in the language the windows speak. An application without widgets
// carries the translators, so --help needs no display.
void printUsage(int argc, char **argv)
{
    // This object ends with the function, so the caller must leave without going on to make the
    // QApplication in main().
    QCoreApplication core(argc, argv);
    app::setApplicationNames();
    i18n::install(core, app::savedLanguage().locale, true);
    std::fputs(QCoreApplication::translate("app", kUsage).toLocal8Bit().constData(), stdout);
}

// --help and --version answer without a display, before any window exists.
bool answeredOnCommandLine(int argc, char **argv)
{
    // Reads argv by hand because no Qt application exists yet. The first match wins: "--version
    // --help" prints the version alone.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            printUsage(argc, argv);
            return true;
        }
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::printf("school-office %s\n", SCHOOL_OFFICE_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (answeredOnCommandLine(argc, argv))
        return 0;

    QApplication application(argc, argv);
    app::setApplicationNames();
    const app::LanguageChoice language = app::savedLanguage();
    i18n::install(application, language.locale, true, language.designedToo);
    QApplication::setApplicationVersion(SCHOOL_OFFICE_VERSION);
    QApplication::setDesktopFileName(QStringLiteral("school-office"));
    QApplication::setWindowIcon(QIcon(":/school-office.png"));
    gui::installFontSubstitutes();

    QCommandLineParser parser;
    const QCommandLineOption database("database",
                                      QCoreApplication::translate("app", "The database file or server URI to open."),
                                      "FILE|URI");
    parser.addOption(database);
    // parse() reports a failure instead of exiting as process() would, so the error and the usage
    // go to stderr here with exit code 2.
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "school-office: %s\n\n%s", qPrintable(parser.errorText()),
                     qPrintable(QCoreApplication::translate("app", kUsage)));
        return 2;
    }

    // Without --database the value is empty, and startDatabasePath() chooses from the executable's
    // folder and what else it knows.
    app::Form2 form(app::startDatabasePath(parser.value(database), QApplication::applicationDirPath()));
    form.showMaximized();
    // On false the event loop is never entered. Both ways out wait for the backup before
    // returning, while the form still exists, since returning destroys it.
    if (!app::openAtStart(form)) {
        app::waitForAutomaticBackup();
        return 0;
    }
    const int code = QApplication::exec();
    app::waitForAutomaticBackup();
    return code;
}
