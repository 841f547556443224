/*
 * Creates a database file at a chosen path and tells whether a path can be read as a file at all.
 * Creation refuses an existing target, makes its folder, then hands over a callback that fills in
 * the demo data when asked; its failures are thrown as StoreError, while the check returns its
 * text.
 */
#include "databasefiles.h"

#include "database.h"
#include "databasefile.h"
#include "demodata.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

store::StoreError alreadyThere(const QString &path)
{
    return store::StoreError(QCoreApplication::translate("app", "A file named '%1' already exists. Choose another name, or open it "
                                            "with Database > Open.")
                                 .arg(path));
}

void makeFolder(const QString &folder)
{
    // The error code is tested rather than the return value, which is also false when the folder
    // is already there.
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        throw store::StoreError(QCoreApplication::translate("app", "The folder '%1' cannot be created: %2.")
                                    .arg(folder, QString::fromLocal8Bit(error.message().c_str())));
}

} // namespace

void createDatabase(const QString &path, NewContents contents)
{
    const QFileInfo target(path);
    if (target.exists())
        throw alreadyThere(path);
    makeFolder(target.absolutePath());
    const auto fill = [contents](store::Database &db) {
        if (contents == NewContents::Demo)
            demo::fillDemo(db, demo::DemoOptions());
    };
    // A false return is reported in the same words as the check above, which alone cannot rule out
    // a file appearing in between.
    if (!demo::createDatabaseFile(target.absoluteFilePath(), false, fill))
        throw alreadyThere(path);
}

QString fileProblem(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QCoreApplication::translate("app", "'%1' is a folder, not a database file.").arg(path);
    // A missing file is not readable either, so exists() keeps it from being reported as a matter
    // of permission; it gives an empty text.
    if (file.exists() && !file.isReadable())
        return QCoreApplication::translate("app", "'%1' cannot be read: you have no permission to read it.").arg(path);
    return QString();
}

} // namespace app
