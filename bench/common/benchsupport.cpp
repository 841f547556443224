#include "benchsupport.h"

#include "database.h"
#include "demodata.h"
#include "query.h"
#include "recordset.h"
#include "schema.h"
#include "upgrade.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

namespace {

QString sizeName(int students)
{
    if (students % 1000000 == 0)
        return QStringLiteral("%1M").arg(students / 1000000);
    return QStringLiteral("%1k").arg(students / 1000);
}

} // namespace

QString demoDatabase(int students)
{
    static QMap<int, QString> made;
    if (made.contains(students))
        return made.value(students);
    const QString path = QStringLiteral(SCHOOL_BENCH_DIR "/School-%1.MDB").arg(sizeName(students));
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "Making %s once; later runs reuse it.\n", qPrintable(path));
        tools::DemoOptions options;
        options.students = students;
        options.courses = 2000;
        options.registrations = students;
        options.seed = 1;
        tools::ensureDemoDatabase(path, options);
    }
    made.insert(students, path);
    return path;
}

const QString &benchDatabase()
{
    static const QString path = demoDatabase(100000);
    return path;
}

namespace {

// A database as a version made before the row versions leaves it.
void dropRowVersions(store::Database &db)
{
    for (const QString &table : store::requiredTables()) {
        if (db.connection().tableColumns(table).contains(store::rowVersionColumn()))
            db.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, store::rowVersionColumn()));
    }
}

} // namespace

QString scratchCopy(int students, bool rowVersions)
{
    static QMap<QPair<int, bool>, QString> copies;
    const QPair<int, bool> key(students, rowVersions);
    if (!copies.contains(key)) {
        const QString copy = QStringLiteral(SCHOOL_BENCH_DIR "/scratch-%1%2.MDB")
                                 .arg(sizeName(students), rowVersions ? QString() : QStringLiteral("-older"));
        QFile::remove(copy);
        QFile::copy(demoDatabase(students), copy);
        // A demo database made before the row versions is brought up to date, so a
        // write is measured with the check it has in use.
        const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(copy);
        if (rowVersions)
            store::upgrade(*db);
        else
            dropRowVersions(*db);
        copies.insert(key, copy);
    }
    return copies.value(key);
}

void districtSizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(10000)->Arg(100000)->Arg(1000000);
}

void withAndWithoutRowVersions(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"students", "versions"});
    benchmark->Args({10000, 1})->Args({100000, 0})->Args({100000, 1})->Args({1000000, 1});
}

double statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble();
    return -1;
}

qint64 engineRead(const QString &path, const QString &statement)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &query, nullptr);
    const int columns = sqlite3_column_count(query);
    qint64 rows = 0;
    qint64 bytes = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(query, c));
            bytes += sqlite3_column_bytes(query, c);
        }
        ++rows;
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

qint64 storeFullPass(store::Database &db)
{
    auto rs = db.OpenRecordset(store::statements::students());
    const int fields = rs->FieldCount();
    qint64 rows = 0;
    qint64 bytes = 0;
    for (; !rs->EOF_(); rs->MoveNext(), ++rows)
        for (int c = 0; c < fields; ++c)
            bytes += rs->FieldUtf8(c).size();
    benchmark::DoNotOptimize(bytes);
    return rows;
}

} // namespace bench
