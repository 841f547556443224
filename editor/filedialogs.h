#pragma once

#include "replaceable.h"

#include <QString>

namespace ui {

class QtFileDialogs;

// Each file dialog of ours by what it is for. Each starts where it was last used
// (open and new database sharing one folder), kept in the settings.
enum class FileKind { OpenDatabase, NewDatabase, BackUp, Restore, Import, Export, Pdf };

// One file dialog as shown: made by fileRequest() from its kind.
struct FileRequest {
    FileKind kind = FileKind::OpenDatabase;
    QString title;
    QString folder;          // where it starts
    QString suggestedName;   // a file name offered in that folder; may be empty
    QString filter;          // name filters, ";;" between them
    QString defaultSuffix;   // added to a name typed without one; may be empty
    bool save = false;       // a file to write, else an existing one to read
    // False where the caller asks before replacing a file, or refuses to.
    bool confirmOverwrite = true;
};

// Every file dialog of the application goes through this service, so tests can
// script the file chosen and read what the dialog offered.
class FileDialogs : public store::Replaceable<FileDialogs, QtFileDialogs> {
public:
    virtual ~FileDialogs() = default;
    // The file chosen, or empty when cancelled.
    virtual QString fileName(const FileRequest &request) = 0;
};

// The real service: a QFileDialog over the active window.
class QtFileDialogs : public FileDialogs {
public:
    QString fileName(const FileRequest &request) override;
};

// The dialog of `kind` with its title, filters and suffix, starting in the folder
// last used for that kind, else in `folder`, offering `suggestedName` there.
FileRequest fileRequest(FileKind kind, const QString &folder, const QString &suggestedName = QString());
// Shows `request` through the service in use; the folder of a file chosen is where
// the next dialog of its kind starts.
QString chooseFile(const FileRequest &request);
QString chooseFile(FileKind kind, const QString &folder, const QString &suggestedName = QString());

// Where a dialog about the database at `location` starts when none of its kind was
// used yet: beside a file, or in the home folder for a server's database.
QString besideDatabase(const QString &location);
// A database's name as suggested file names begin: a file's name without its
// suffix, or the name of a server's database.
QString databaseName(const QString &location);
// `<database>-<what>-<yyyy-MM-dd>.<suffix>` for the database at `location`, dated
// today; `what` may be empty.
QString datedFileName(const QString &location, const QString &what, const QString &suffix);

} // namespace ui
