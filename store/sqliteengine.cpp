#include "sqliteengine.h"

#include "dialect.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

namespace store::engine {

namespace {

// The page cache grows with the file up to this size: a small file is held whole,
// a district's keeps its indexes' upper levels and the pages in use.
constexpr qint64 kMinCacheBytes = 2 << 20;
constexpr qint64 kMaxCacheBytes = 64 << 20;
// How often a copy tries again while a writer elsewhere holds the lock.
constexpr int kCopyRetryMs = 10;

// The engine's description of the failure `code` on `db`, with its extended code.
StoreError sqliteError(sqlite3 *db, int code)
{
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const QString description = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    const QString nativeCode = QString::number(extended);
    return StoreError(description, nativeCode, sqliteDialect().classify(nativeCode));
}

// The account the program runs under, as the history records who changed a row.
QByteArray operatingSystemUser()
{
    if (const passwd *account = ::getpwuid(::geteuid()))
        return QByteArray(account->pw_name);
    return qgetenv("USER");
}

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *statement) : m_db(db), m_statement(statement) {}
    ~SqliteStatement() override { sqlite3_finalize(m_statement); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_statement); }

    void bindNull(int index) override
    {
        stop();
        check(sqlite3_bind_null(m_statement, index + 1));
    }

    void bindInteger(int index, qint64 value) override
    {
        stop();
        check(sqlite3_bind_int64(m_statement, index + 1, value));
    }

    void bindText(int index, QByteArrayView utf8) override
    {
        stop();
        // A null pointer would bind NULL: the empty text gets a real one.
        static const char empty[] = "";
        check(sqlite3_bind_text64(m_statement, index + 1, utf8.data() ? utf8.data() : empty,
                                  sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
    }

    bool next() override
    {
        if (m_done)
            return false;
        m_running = true;
        const int code = sqlite3_step(m_statement);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE) {
            m_changes = sqlite3_changes64(m_db);
            m_done = true;
            return false;
        }
        const StoreError error = sqliteError(m_db, code);
        reset();
        throw error;
    }

    void reset() override
    {
        if (!m_running)
            return;
        sqlite3_reset(m_statement);
        m_running = false;
        m_done = false;
    }

    qint64 changes() const override { return m_changes; }
    int columnCount() const override { return sqlite3_column_count(m_statement); }

    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_statement, column));
    }

    QByteArrayView text(int column) override
    {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        if (!data)
            return {};
        return QByteArrayView(data, sqlite3_column_bytes(m_statement, column));
    }

    qint64 integer(int column) override { return sqlite3_column_int64(m_statement, column); }
    double real(int column) override { return sqlite3_column_double(m_statement, column); }
    bool isNull(int column) override { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

    Type type(int column) override
    {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_NULL:
            return Type::Null;
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Real;
        }
        return Type::Text;
    }

private:
    // Binding needs a statement that is not running.
    void stop() { reset(); }

    void check(int code)
    {
        if (code != SQLITE_OK)
            throw sqliteError(m_db, code);
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
    bool m_running = false;
    bool m_done = false;
    qint64 m_changes = 0;
};

class SqliteConnection final : public Connection {
public:
    // `deferred` are settings that read the file (its schema): they run before the
    // first statement is prepared, so opening alone never waits on another's lock.
    // So does starting the history, when `history` says how.
    SqliteConnection(sqlite3 *db, QString name, QStringList deferred, FileHistory history, int busyTimeoutMs)
        : m_db(db), m_name(std::move(name)), m_deferred(std::move(deferred)), m_history(std::move(history)),
          m_historyPending(!m_history.triggers.isEmpty()), m_busyTimeoutMs(busyTimeoutMs)
    {
        registerHistoryFunctions();
    }
    // Statements still held close it when the last of them is finalized.
    ~SqliteConnection() override { sqlite3_close_v2(m_db); }
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    const Dialect &dialect() const override { return sqliteDialect(); }

    std::unique_ptr<Statement> prepare(const QString &sql) override
    {
        while (!m_deferred.isEmpty()) {
            finish(compile(m_deferred.first()));   // kept for the next try when it fails
            m_deferred.removeFirst();
        }
        if (m_historyPending) {
            startHistory();   // tried again with the next statement when it fails
            m_historyPending = false;
        }
        return compile(sql);
    }

    void beginWrite() override { run(dialect().beginWrite); }
    void commit() override { run(QStringLiteral("COMMIT")); }
    void rollback() override { run(QStringLiteral("ROLLBACK")); }

    QStringList tableColumns(const QString &table) override
    {
        const std::unique_ptr<Statement> info =
            prepare(QStringLiteral("PRAGMA table_info(%1)").arg(dialect().quote(table)));
        QStringList columns;
        while (info->next())
            columns << QString::fromUtf8(info->text(1).toByteArray());
        return columns;
    }

    const QString &name() const override { return m_name; }
    QString engineVersion() const override { return QString::fromLatin1(sqlite3_libversion()); }

    void copyTo(const QString &path) override
    {
        sqlite3 *opened = nullptr;
        const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &opened,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> target(opened, sqlite3_close_v2);
        if (code != SQLITE_OK)
            throw sqliteError(target.get(), code);
        sqlite3_extended_result_codes(target.get(), 1);
        // The copy is a new file that nobody reads before it is complete and written
        // out: a journal and syncs of its own would only cost time and disk.
        for (const char *setting : {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF"}) {
            if (sqlite3_exec(target.get(), setting, nullptr, nullptr, nullptr) != SQLITE_OK)
                throw sqliteError(target.get(), sqlite3_errcode(target.get()));
        }
        copyInto(target.get());
    }

    // Runs a statement without rows.
    void run(const QString &sql) { finish(prepare(sql)); }
    // Applies a setting that does not read the file, at once.
    void configure(const QString &sql) { finish(compile(sql)); }

private:
    static void finish(const std::unique_ptr<Statement> &statement)
    {
        while (statement->next()) {
        }
    }

    std::unique_ptr<Statement> compile(const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *statement = nullptr;
        const char *tail = nullptr;
        const int code = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                            &statement, &tail);
        if (code != SQLITE_OK)
            throw sqliteError(m_db, code);
        auto prepared = std::make_unique<SqliteStatement>(m_db, statement);
        if (!statement)
            throw StoreError(QStringLiteral("The statement is empty."));
        if (!QByteArrayView(tail, utf8.constData() + utf8.size() - tail).trimmed().isEmpty())
            throw StoreError(QStringLiteral("Only one statement at a time: %1").arg(sql));
        return prepared;
    }

    // The history's triggers are this connection's own (TEMP); they exist only where
    // the functions they call are registered.
    void startHistory()
    {
        const std::unique_ptr<Statement> check = compile(QString::fromUtf8(m_history.keepsHistory));
        if (!check->next() || check->integer(0) == 0)
            return;
        if (sqlite3_exec(m_db, m_history.triggers.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw sqliteError(m_db, sqlite3_errcode(m_db));
    }

    // The change history's triggers ask the connection who writes (change_user()) and
    // which change a row belongs to (change_group(candidate)): the first candidate
    // offered in a transaction, kept until it ends, so one save or delete that writes
    // several rows, cascades included, is one change.
    void registerHistoryFunctions()
    {
        sqlite3_create_function_v2(m_db, "change_user", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   changeUser, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(m_db, "change_group", 1, SQLITE_UTF8, this, changeGroup, nullptr, nullptr,
                                   nullptr);
        sqlite3_commit_hook(m_db, endOfTransaction, this);
        sqlite3_rollback_hook(m_db, [](void *self) { endOfTransaction(self); }, this);
    }

    static void changeUser(sqlite3_context *context, int, sqlite3_value **)
    {
        static const QByteArray user = operatingSystemUser();
        sqlite3_result_text(context, user.constData(), int(user.size()), SQLITE_STATIC);
    }

    static void changeGroup(sqlite3_context *context, int, sqlite3_value **arguments)
    {
        auto *self = static_cast<SqliteConnection *>(sqlite3_user_data(context));
        if (self->m_changeGroup == 0)
            self->m_changeGroup = sqlite3_value_int64(arguments[0]);
        sqlite3_result_int64(context, self->m_changeGroup);
    }

    static int endOfTransaction(void *self)
    {
        static_cast<SqliteConnection *>(self)->m_changeGroup = 0;
        return 0;   // the commit goes ahead
    }

    // One step over every page reads them all under one lock, so the copy is of one
    // moment; a writer committing meanwhile makes the step wait, as a statement would.
    void copyInto(sqlite3 *target)
    {
        sqlite3_backup *backup = sqlite3_backup_init(target, "main", m_db, "main");
        if (!backup)
            throw sqliteError(target, sqlite3_errcode(target));
        QElapsedTimer waited;
        waited.start();
        int code = SQLITE_OK;
        do {
            code = sqlite3_backup_step(backup, -1);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
                if (waited.elapsed() > m_busyTimeoutMs)
                    break;
                sqlite3_sleep(kCopyRetryMs);
            }
        } while (code != SQLITE_DONE && (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED));
        sqlite3_backup_finish(backup);
        // A wait that ran out leaves no error on either connection: the code says it.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw sqliteError(nullptr, code);
        if (code != SQLITE_DONE)
            throw sqliteError(target, code);
    }

    sqlite3 *m_db;
    QString m_name;
    QStringList m_deferred;
    FileHistory m_history;
    bool m_historyPending;
    int m_busyTimeoutMs;
    sqlite3_int64 m_changeGroup = 0;
};

qint64 cacheBytesFor(const QString &path)
{
    return std::clamp(QFileInfo(path).size(), kMinCacheBytes, kMaxCacheBytes);
}

// A folder or a missing file is told apart before SQLite makes one or says only
// "unable to open database file".
void checkFile(const QString &path, bool create)
{
    const QFileInfo file(path);
    if (file.isDir())
        throw StoreError(QCoreApplication::translate("store", "'%1' is a folder, not a database file.").arg(path), QString(),
                         StoreError::Kind::NotADatabase);
    if (!create && !file.exists())
        throw StoreError(QCoreApplication::translate("store", "Could not find the database file '%1'.").arg(path));
}

// SQLite makes a new database readable by every local user (0644 less the umask),
// and its journals take the database's mode: made here first, empty, the file is
// its owner's alone, and so are they. A file already there is left as it is; one
// that cannot be made is SQLite's to report.
void createPrivately(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

std::unique_ptr<Connection> openSqlite(const QString &path, const ConnectionSettings &settings, const QString &name)
{
    checkFile(path, settings.create);
    // One thread at a time per connection: SQLite's own mutex is not needed.
    int flags = SQLITE_OPEN_NOMUTEX;
    if (settings.readOnly)
        flags |= SQLITE_OPEN_READONLY;
    else
        flags |= SQLITE_OPEN_READWRITE | (settings.create ? SQLITE_OPEN_CREATE : 0);
    if (flags & SQLITE_OPEN_CREATE)
        createPrivately(path);
    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        const StoreError error = sqliteError(db, code);
        sqlite3_close_v2(db);
        throw error;
    }
    // FULL sync makes a commit survive a power cut.
    auto connection = std::make_unique<SqliteConnection>(
        db, name,
        QStringList{QStringLiteral("PRAGMA synchronous=FULL"),
                    QStringLiteral("PRAGMA cache_size=-%1").arg(cacheBytesFor(path) / 1024)},
        settings.history && !settings.readOnly ? settings.fileHistory : FileHistory(), settings.busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, settings.busyTimeoutMs);
    // Foreign keys carry the cascades.
    connection->configure(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (settings.exclusive)
        connection->configure(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    return connection;
}

} // namespace store::engine
