/*
 * Supplies the benchmarks with demo databases, writable copies of them and the means to measure
 * requests, memory and raw reading speed. Whether the server's URI is empty decides between files
 * in the build tree and databases on PostgreSQL. Demos outlive the process and are found again by
 * name; copies are made from a demo and remembered for this process only. On a server, copying
 * closes the shared session first, so a benchmark has to get its copy before it opens anything in
 * that session.
 */
#include "benchsupport.h"

#include "database.h"
#include "databasefile.h"
#include "demodata.h"
#include "engine.h"
#include "location.h"
#include "query.h"
#include "recordset.h"
#include "schema.h"
#include "session.h"
#include "upgrade.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QUrl>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace bench {

store::Session &session()
{
    static store::Session shared;
    return shared;
}

namespace {

// Thousands are cut off, not rounded: 1000000 gives 1M, 100000 gives 100k and 1500 would give 1k.
// Sizes with the same result share one database.
QString sizeName(int students)
{
    if (students % 1000000 == 0)
        return QStringLiteral("%1M").arg(students / 1000000);
    return QStringLiteral("%1k").arg(students / 1000);
}

demo::DemoOptions demoOptions(int students)
{
    // A kept demo is found by its student count alone, so changed values here reach only databases
    // that are not made yet.
    demo::DemoOptions options;
    options.students = students;
    options.courses = 2000;
    options.registrations = students;
    options.seed = 1;
    return options;
}

QString serverUri()
{
    return QString::fromUtf8(qgetenv("SCHOOL_BENCH_POSTGRES"));
}

// The URI of database `name` on the benchmarks' server.
QString serverDatabase(const QString &name)
{
    QUrl url(serverUri());
    // Replaces just the database name; the user, host, port and parameters of the server's URI
    // stay.
    url.setPath(QLatin1Char('/') + name);
    return url.toString(QUrl::FullyEncoded);
}

std::shared_ptr<store::Database> serverAdmin()
{
    // This connection serves to manage other databases, so the one it opens is not asked for the
    // school's tables.
    store::Database::OpenOptions unchecked;
    unchecked.checkTables = false;
    return store::Database::Open(serverUri(), unchecked);
}

bool serverHas(store::Database &admin, const QString &name)
{
    store::Statement exists = admin.Read(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {name});
    return exists.next() && exists.integer(0) > 0;
}

QString serverDemo(int students)
{
    // Lower case matters: PostgreSQL folds unquoted names, so school_bench_1M would be created as
    // school_bench_1m, and the exact comparison in serverHas() would miss it on the next run.
    const QString name = QStringLiteral("school_bench_%1").arg(sizeName(students).toLower());
    const auto admin = serverAdmin();
    if (!serverHas(*admin, name)) {
        std::fprintf(stderr, "Making %s once on the server; later runs reuse it.\n", qPrintable(name));
        // Made under another name and renamed when whole: a run stopped half way
        // leaves nothing that a later run would take for the demo.
        const QString making = name + QStringLiteral("_making");
        // What a stopped run left under this name would make CREATE DATABASE fail.
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + making);
        admin->Execute(QStringLiteral("CREATE DATABASE ") + making);
        demo::createServerSchema(serverDatabase(making), false);
        // Made-up rows stay out of the history, as school-db demo leaves them.
        store::Database::OpenOptions unlogged;
        unlogged.history = false;
        // The opened database is held by a temporary that is let go at the end of the statement.
        // PostgreSQL refuses the rename below while anyone is connected to the database.
        demo::fillDemo(*store::Database::Open(serverDatabase(making), unlogged), demoOptions(students));
        store::Database::OpenOptions unchecked;
        unchecked.checkTables = false;
        // The planner's statistics are stored inside the database, so copies made from it as a
        // template have them too.
        store::Database::Open(serverDatabase(making), unchecked)->Execute(QStringLiteral("VACUUM ANALYZE"));
        admin->Execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(making, name));
    }
    return serverDatabase(name);
}

// A fresh copy of the server's demo database, made by the server from it as a template.
QString serverCopy(int students, const QString &suffix)
{
    // Makes the demo first if need be, then takes its name from the URI: the path
    // /school_bench_100k gives school_bench_100k, and the copy becomes school_bench_100k_scratch.
    const QString source = QUrl(demoDatabase(students)).path().mid(1);
    const QString name = source + u'_' + suffix;
    session().close();
    const auto admin = serverAdmin();
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, source));
    return serverDatabase(name);
}

} // namespace

bool onServer()
{
    return !serverUri().isEmpty();
}

QString demoDatabase(int students)
{
    // Spares repeated calls the look at the disk or the connection to the server.
    static QMap<int, QString> made;
    if (made.contains(students))
        return made.value(students);
    if (onServer()) {
        made.insert(students, serverDemo(students));
        return made.value(students);
    }
    const QString path = QStringLiteral(SCHOOL_BENCH_DIR "/School-%1.MDB").arg(sizeName(students));
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "Making %s once; later runs reuse it.\n", qPrintable(path));
        demo::ensureDemoDatabase(path, demoOptions(students));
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

// A database as a version made before the row versions leaves it: without them and
// the triggers that move them.
void dropRowVersions(store::Database &db)
{
    for (const QString &table : store::requiredTables()) {
        // PostgreSQL wants the table named when a trigger is dropped, SQLite does not accept it:
        // for a table t this gives "t_row_version ON t" or plain "t_row_version".
        const QString on = db.location().isServer() ? QStringLiteral(" ON ") + table : QString();
        // The trigger goes before the column, as SQLite refuses to drop a column that a trigger
        // still uses.
        db.Execute(QStringLiteral("DROP TRIGGER IF EXISTS %1_row_version%2").arg(table, on));
        if (db.tableColumns(table).contains(store::rowVersionColumn()))
            db.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, store::rowVersionColumn()));
    }
}

} // namespace

QString scratchCopy(int students, bool rowVersions)
{
    static QMap<QPair<int, bool>, QString> copies;
    const QPair<int, bool> key(students, rowVersions);
    // A second call with the same pair returns the same copy, with whatever earlier benchmarks
    // wrote to it.
    if (!copies.contains(key)) {
        QString copy;
        if (onServer()) {
            copy = serverCopy(students, rowVersions ? QStringLiteral("scratch") : QStringLiteral("older"));
        } else {
            copy = QStringLiteral(SCHOOL_BENCH_DIR "/scratch-%1%2.MDB")
                       .arg(sizeName(students), rowVersions ? QString() : QStringLiteral("-older"));
            // QFile::copy() does not overwrite, so an earlier run's copy would otherwise stay in
            // use.
            QFile::remove(copy);
            QFile::copy(demoDatabase(students), copy);
        }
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

RoundTrips::RoundTrips(benchmark::State &state, std::shared_ptr<store::Database> db)
    : m_state(state), m_db(std::move(db))
{
}

RoundTrips::~RoundTrips()
{
    // The benchmark's loop must be over by now for the count to be final: 30 requests in 10
    // iterations report 3. A loop that never ran reports nothing, which avoids dividing by zero.
    if (m_state.iterations() > 0)
        m_state.counters["round_trips"] = double(m_total) / double(m_state.iterations());
}

qint64 RoundTrips::now() const
{
    // Looked up at each call, so the session may open its database after this object is made. It
    // must not change between start() and stop(), or their difference would mix two counters.
    store::Database *db = m_db ? m_db.get() : session().shared().get();
    return db ? db->roundTrips() : 0;
}

void RoundTrips::start()
{
    m_started = now();
}

void RoundTrips::stop()
{
    // Pairs of start() and stop() add up; requests sent between one pair and the next are left
    // out.
    m_total += now() - m_started;
}

double statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Cuts off the key and the blanks and keeps the first word: "VmRSS:   20480 kB" gives 20480.
    // The key must include its colon.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble();
    return -1;
}

namespace {

qint64 libpqRead(const QString &uri, const QString &statement)
{
    PGconn *conn = PQconnectdb(uri.toUtf8().constData());
    // PQexec() gathers the whole result in memory before returning, so the loop below reads values
    // already received.
    PGresult *result = PQexec(conn, statement.toUtf8().constData());
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    qint64 bytes = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(PQgetvalue(result, r, c));
            bytes += PQgetlength(result, r, c);
        }
    }
    benchmark::DoNotOptimize(bytes);
    PQclear(result);
    PQfinish(conn);
    return rows;
}

} // namespace

qint64 engineRead(const QString &location, const QString &statement)
{
    if (store::Location::parse(location).isServer())
        return libpqRead(location, statement);
    const QString &path = location;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &query, nullptr);
    const int columns = sqlite3_column_count(query);
    qint64 rows = 0;
    qint64 bytes = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // Text first, then its size: sqlite3_column_bytes() then measures the UTF-8 form just
            // made. DoNotOptimize() keeps the compiler from dropping a read whose value is not
            // used.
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
    // Adding up the sizes gives each fetched field a use, so the pass cannot be optimised away.
    for (; !rs->EOF_(); rs->MoveNext(), ++rows)
        for (int c = 0; c < fields; ++c)
            bytes += rs->FieldUtf8(c).size();
    benchmark::DoNotOptimize(bytes);
    return rows;
}

QStringList engineShell(const QString &location, const QString &statement)
{
    // With -X psql skips the user's startup file, whose settings could change the timing. The
    // argument orders differ: psql takes the location last, sqlite3 takes it before the statement.
    if (store::Location::parse(location).isServer())
        return {QStringLiteral("psql"), QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-o"),
                QStringLiteral("/dev/null"), QStringLiteral("-c"), statement, location};
    return {QStringLiteral("sqlite3"), QStringLiteral("-readonly"), location, statement};
}

} // namespace bench
