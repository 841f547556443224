/*
 * Runs the built command-line program, groff, CMake's install step and the desktop validators as
 * child processes, and judges them by exit code and output. The man page check gathers option
 * names from the help texts and looks them up in sets parsed from the page's source. The install
 * check fills a temporary prefix and examines what arrived there, so it needs a finished build.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for two minutes at most. A program that cannot start, runs too
// long or crashes gives exit code -1 with the reason in err, so a caller that compares with 0
// fails and can print why.
Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, "did not finish: " + process.errorString()};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The pattern needs one capturing group, since captured(1) is what gets collected. The multiline
// option lets ^ match at each line's start, as the Usage pattern requires. Repeats are dropped and
// the order of first appearance stays.
QStringList matches(const QString &text, const QString &pattern)
{
    QStringList found;
    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    for (auto match = expression.globalMatch(text); match.hasNext();)
        found << match.next().captured(1);
    found.removeDuplicates();
    return found;
}

// The options a help text names, "--name".
QStringList options(const QString &help)
{
    return matches(help, "(--[a-z][a-z0-9-]*)");
}

// The options the man page describes (an option first on the line after ".TP"),
// per command subsection (".SS name ..."); the page's other sections count under "".
QHash<QString, QSet<QString>> describedOptions(const QString &source)
{
    QHash<QString, QSet<QString>> described;
    QString section;
    bool term = false;
    for (QString line : source.split('\n')) {
        // Man page source writes a hyphen as \- and switches fonts with \f and a letter, so
        // \fB\-\-name\fR has to become --name before the pattern below can match it.
        line.replace("\\-", "-").remove(QRegularExpression("\\\\f[BIRP]"));
        if (line.startsWith(".SH"))
            section.clear();
        // The first word names the subsection: .SS "add FILE" gives add.
        if (line.startsWith(".SS"))
            section = line.mid(3).trimmed().remove('"').section(' ', 0, 0);
        // Makes the entry even when no option follows, so that contains() tells whether a command
        // has a section at all.
        described[section];
        if (term) {
            // Takes the first option on the line, with or without a .B, .BR or .BI macro before
            // it: ".BI --to FILE" gives --to.
            const QRegularExpressionMatch option =
                QRegularExpression("^(?:\\.B[IR]?\\s+)?(--[a-z][a-z0-9-]*)").match(line);
            if (option.hasMatch())
                described[section] << option.captured(1);
        }
        // Set after the line was examined, so it applies to the next line: the one right after
        // .TP.
        term = line.startsWith(".TP");
    }
    return described;
}

} // namespace

// groff, desktop-file-validate and appstreamcli must be on the path: a missing tool gives exit
// code -1 and fails its test instead of skipping it.
class TestInstalledFiles : public QObject {
    Q_OBJECT

private slots:
    void manPageCoversEveryCommandAndOptionOfTheHelp();
    void manPageRendersWithoutWarnings();
    void installPutsEachFileWhereTheDesktopLooks();
};

void TestInstalledFiles::manPageCoversEveryCommandAndOptionOfTheHelp()
{
    const Run help = run(SCHOOL_DB_PROGRAM, {"--help"});
    QCOMPARE(help.exitCode, 0);
    const QStringList commands = matches(help.out, "^\\s*Usage:\\s+school-db\\s+([a-z][a-z0-9-]*)");
    QVERIFY2(!commands.isEmpty(), qPrintable(help.out));
    const QHash<QString, QSet<QString>> man = describedOptions(readText(RESOURCES_DIR "/school-db.1"));
    QSet<QString> anywhere;
    for (const QSet<QString> &section : man)
        anywhere += section;

    for (const QString &option : options(help.out))
        QVERIFY2(anywhere.contains(option), qPrintable("the man page does not describe " + option));
    for (const QString &command : commands) {
        QVERIFY2(man.contains(command), qPrintable("the man page has no section for " + command));
        const Run commandHelp = run(SCHOOL_DB_PROGRAM, {command, "--help"});
        QCOMPARE(commandHelp.exitCode, 0);
        // An option must stand in its own command's section; one described under another command
        // does not count. --help is the exception and may be described anywhere.
        for (const QString &option : options(commandHelp.out))
            QVERIFY2(man.value(command).contains(option) || (option == "--help" && anywhere.contains(option)),
                     qPrintable("the man page's " + command + " does not describe " + option));
    }
}

void TestInstalledFiles::manPageRendersWithoutWarnings()
{
    for (const char *page : {RESOURCES_DIR "/school-db.1", RESOURCES_DIR "/school-office.1"}) {
        // -z suppresses the formatted page and -ww turns on all warnings. They go to the error
        // output and need not change the exit code, so both are compared.
        const Run groff = run("groff", {"-man", "-Tutf8", "-ww", "-z", page});
        QCOMPARE(groff.exitCode, 0);
        QCOMPARE(groff.err, QString());
    }
}

void TestInstalledFiles::installPutsEachFileWhereTheDesktopLooks()
{
    QTemporaryDir prefix;
    const Run install = run(CMAKE_PROGRAM, {"--install", BUILD_DIR, "--prefix", prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    const QDir root(prefix.path());

    // The desktop entry starts an installed program and names icons that are there.
    const QString desktopFile = root.filePath("share/applications/school-office.desktop");
    const Run desktopCheck = run("desktop-file-validate", {desktopFile});
    QVERIFY2(desktopCheck.exitCode == 0, qPrintable(desktopCheck.out + desktopCheck.err));
    QSettings desktop(desktopFile, QSettings::IniFormat);
    desktop.beginGroup("Desktop Entry");
    // Drops the arguments after the program's name: "program %U" gives program.
    const QString exec = desktop.value("Exec").toString().section(' ', 0, 0);
    const QString icon = desktop.value("Icon").toString();
    QVERIFY(QFileInfo(root.filePath("bin/" + exec)).isExecutable());
    QVERIFY(QFileInfo::exists(root.filePath("share/icons/hicolor/128x128/apps/" + icon + ".png")));
    QVERIFY(QFileInfo::exists(root.filePath("share/icons/hicolor/scalable/apps/" + icon + ".svg")));
    for (const char *page : {"share/man/man1/school-db.1", "share/man/man1/school-office.1"})
        QVERIFY2(QFileInfo::exists(root.filePath(page)), page);
    QVERIFY(QFileInfo(root.filePath("bin/school-db")).isExecutable());
    // The copyright in Debian's machine-readable form, which the package carries.
    QVERIFY(readText(root.filePath("share/doc/school-office/copyright"))
                .startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));

    // AppStream reads the metainfo as installed: valid, and its desktop entry found.
    const Run metainfo = run("appstreamcli", {"validate-tree", "--no-net", prefix.path()});
    QVERIFY2(metainfo.exitCode == 0, qPrintable(metainfo.out + metainfo.err));
    // A missing folder lists as empty too, so this also fails when no metainfo was installed.
    QVERIFY(!QDir(root.filePath("share/metainfo")).entryList({"*.metainfo.xml"}).isEmpty());
}

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestInstalledFiles)
#include "tst_installedfiles.moc"
