#include "badfile.h"

#include "sqliteengine.h"

#include <QDir>
#include <QFile>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool makeForeignDatabase(const QString &path)
{
    store::ConnectionSettings settings;
    settings.create = true;
    try {
        const auto connection = store::engine::openSqlite(path, settings, QStringLiteral("bad file"));
        connection->prepare(QStringLiteral("CREATE TABLE something_else (x TEXT)"))->next();
        return true;
    } catch (const store::StoreError &) {
        return false;
    }
}

} // namespace

bool makeBadFile(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("text"))
        return writeFile(path, QByteArray(4096, 'x'));
    if (kind == QLatin1String("empty"))
        return writeFile(path, QByteArray());
    if (kind == QLatin1String("no tables"))
        return makeForeignDatabase(path);
    if (kind == QLatin1String("unreadable"))
        return writeFile(path, "SQLite format 3") && QFile::setPermissions(path, QFileDevice::WriteOwner);
    return false;
}
