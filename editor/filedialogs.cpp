/*
 * Chooses files for opening and saving, and builds default folders and names for them. A table row
 * per kind of file supplies the title, filter, suffix and mode; fileRequest turns it into a
 * request, and chooseFile passes that to the current FileDialogs instance, of which QtFileDialogs
 * is the Qt version. The folder of each chosen file is kept in the settings and becomes the
 * starting folder of the next request with the same key. The last functions derive a folder and
 * file names from a database location, which may be a file or a server.
 */
#include "filedialogs.h"

#include "location.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <iterator>

namespace ui {

namespace {

// The context must be the one given to QT_TRANSLATE_NOOP in the table, or the lookup finds no
// translation and returns the source text.
QString text(const char *source)
{
    return QCoreApplication::translate("ui::filedialogs", source);
}

// Holds untranslated source texts; fileRequest translates them at each call, so the static table
// does not depend on a translator being installed first.
struct KindTexts {
    const char *folderKey;   // the setting that keeps the folder last used
    const char *title;
    const char *filter;
    const char *defaultSuffix;
    bool save;
    bool confirmOverwrite;
};

const char kDatabases[] = QT_TRANSLATE_NOOP("ui::filedialogs", "School databases (*.MDB *.mdb);;All files (*)");
const char kBackups[] =
    QT_TRANSLATE_NOOP("ui::filedialogs", "Backups (*.backup *.MDB *.mdb *.dump);;All files (*)");

// By FileKind. A database and a backup are never written over without the
// caller's own question or refusal.
const KindTexts kKinds[] = {
    {"database", QT_TRANSLATE_NOOP("ui::filedialogs", "Open Database"), kDatabases, "MDB", false, true},
    {"database", QT_TRANSLATE_NOOP("ui::filedialogs", "New Database"), kDatabases, "MDB", true, false},
    {"backup", QT_TRANSLATE_NOOP("ui::filedialogs", "Back Up Database"), kBackups, "backup", true, false},
    {"restore", QT_TRANSLATE_NOOP("ui::filedialogs", "Restore Database from Backup"), kBackups, "", false, true},
    {"import", QT_TRANSLATE_NOOP("ui::filedialogs", "Import"),
     QT_TRANSLATE_NOOP("ui::filedialogs", "CSV files (*.csv *.CSV *.txt);;All files (*)"), "", false, true},
    {"export", QT_TRANSLATE_NOOP("ui::filedialogs", "Export to"),
     QT_TRANSLATE_NOOP("ui::filedialogs", "Excel workbooks (*.xlsx);;CSV files (*.csv)"), "", true, true},
    {"pdf", QT_TRANSLATE_NOOP("ui::filedialogs", "Export PDF"),
     QT_TRANSLATE_NOOP("ui::filedialogs", "PDF files (*.pdf)"), "pdf", true, true},
};

// Catches a missing or surplus row, not a wrong order: rows must follow the order of FileKind,
// with Pdf its last value, because textsOf indexes by it.
static_assert(std::size(kKinds) == static_cast<std::size_t>(FileKind::Pdf) + 1, "a row for each FileKind");

const KindTexts &textsOf(FileKind kind)
{
    return kKinds[static_cast<int>(kind)];
}

QString folderSetting(FileKind kind)
{
    // Kinds with equal keys share a folder: opening and creating a database both use
    // "fileDialogs/database", while backup and restore remember theirs separately.
    return QStringLiteral("fileDialogs/") + QLatin1String(textsOf(kind).folderKey);
}

} // namespace

QString QtFileDialogs::fileName(const FileRequest &request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder);
    // AnyFile lets the user type the name of a file that does not exist yet; an open accepts only
    // an existing one.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.suggestedName));
    // Cancelling gives a null string, which chooseFile takes as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

FileRequest fileRequest(FileKind kind, const QString &folder, const QString &suggestedName)
{
    const KindTexts &texts = textsOf(kind);
    const QString last = QSettings().value(folderSetting(kind)).toString();
    FileRequest request;
    request.kind = kind;
    request.title = text(texts.title);
    // A remembered folder that has since been removed or unmounted is passed over for the caller's
    // folder.
    request.folder = !last.isEmpty() && QFileInfo(last).isDir() ? last : folder;
    request.suggestedName = suggestedName;
    request.filter = text(texts.filter);
    // An empty suffix, as for exports with their two file types, means no default extension is
    // set.
    request.defaultSuffix = QString::fromLatin1(texts.defaultSuffix);
    request.save = texts.save;
    request.confirmOverwrite = texts.confirmOverwrite;
    return request;
}

QString chooseFile(const FileRequest &request)
{
    const QString chosen = FileDialogs::instance().fileName(request);
    // A cancelled dialog leaves the remembered folder alone. Choosing /data/out/list.csv stores
    // /data/out.
    if (!chosen.isEmpty()) {
        QSettings settings;
        settings.setValue(folderSetting(request.kind), QFileInfo(chosen).absolutePath());
    }
    return chosen;
}

QString chooseFile(FileKind kind, const QString &folder, const QString &suggestedName)
{
    return chooseFile(fileRequest(kind, folder, suggestedName));
}

QString besideDatabase(const QString &location)
{
    // A server location has no folder on this machine, so the home folder stands in.
    return store::Location::of(location).isServer() ? QDir::homePath() : QFileInfo(location).absolutePath();
}

QString databaseName(const QString &location)
{
    const store::Location where = store::Location::of(location);
    // For a server, the part of the display name after its last slash; for a file, the name
    // without its last extension only, so "school.old.MDB" gives "school.old".
    return where.isServer() ? where.displayName().section(u'/', -1) : QFileInfo(location).completeBaseName();
}

QString datedFileName(const QString &location, const QString &what, const QString &suffix)
{
    // For school.MDB with "students" and "xlsx" this builds school-students-yyyy-MM-dd.xlsx, with
    // today's date filled in; an empty `what` drops its part and its hyphen. The suffix is passed
    // without a dot.
    QStringList parts{databaseName(location)};
    if (!what.isEmpty())
        parts << what;
    parts << QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return parts.join(u'-') + u'.' + suffix;
}

} // namespace ui
