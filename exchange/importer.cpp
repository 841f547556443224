#include "importer.h"

#include "database.h"
#include "exchangeerror.h"
#include "exchangestore.h"
#include "importsource.h"
#include "storeerror.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <optional>

namespace exchange {

void ImportListener::started(const ChosenEncoding &, const QStringList &) {}
void ImportListener::row(const RowReport &) {}
bool ImportListener::progress(qint64, qint64)
{
    return true;
}

namespace {

// Rows checked together: their keys are looked up in one statement.
constexpr int kBatchRows = 200;

QList<ColumnRule> rulesOf(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Students:
        return studentTable().columns;
    case ImportKind::Courses:
        return courseTable().columns;
    case ImportKind::Registrations:
        break;
    }
    QList<ColumnRule> rules = registrationTable().columns;
    rules << selectionTable().columns.at(selectionTable().indexOf(QStringLiteral("sub_no")));
    return rules;
}

// A row on its way: what was read, and its values by rule (null where the file
// names no such column or the cell is empty).
struct Row {
    RowReport report;
    QVector<QString> values;
    void refuse(const QString &column, const QString &value, const QString &reason)
    {
        report.refusals.append({column, value, reason});
    }
    bool refused() const { return !report.refusals.isEmpty(); }
};

class ImportRun {
public:
    ImportRun(ExchangeStore &store, ImportKind kind, const ImportOptions &options, ImportListener &listener)
        : m_store(store), m_options(options), m_listener(listener), m_rules(rulesOf(kind))
    {
    }
    virtual ~ImportRun() = default;

    ImportSummary run(const QString &path);

protected:
    // Looks up what the batch's rows need from the store.
    virtual void lookUp(const QList<Row> &batch) = 0;
    // Decides the row's action (or refuses it) and, when `write`, stores it.
    virtual void settle(Row &row, bool write) = 0;

    int rule(const char *column) const
    {
        for (int i = 0; i < m_rules.size(); ++i)
            if (m_rules.at(i).name == QLatin1String(column))
                return i;
        return -1;
    }
    // The rules the file names and their values in a row, for insert and update.
    QStringList presentColumns(int except = -1) const;
    QVariantList presentValues(const Row &row, int except = -1) const;

    ExchangeStore &m_store;
    ImportOptions m_options;
    ImportListener &m_listener;
    QList<ColumnRule> m_rules;
    QVector<int> m_present;
    ImportSummary m_summary;

private:
    Row read(const SourceRow &source) const;
    void finish(QList<Row> &batch);
};

QStringList ImportRun::presentColumns(int except) const
{
    QStringList columns;
    for (int r : m_present)
        if (r != except)
            columns << m_rules.at(r).name;
    return columns;
}

QVariantList ImportRun::presentValues(const Row &row, int except) const
{
    QVariantList values;
    for (int r : m_present)
        if (r != except)
            values << (row.values.at(r).isNull() ? QVariant() : QVariant(row.values.at(r)));
    return values;
}

Row ImportRun::read(const SourceRow &source) const
{
    Row row;
    row.report.line = source.line;
    row.report.values = source.fields;
    row.report.refusals = source.refusals;
    row.values.resize(m_rules.size());
    if (row.refused())
        return row;
    for (int i = 0; i < m_present.size(); ++i) {
        const ColumnRule &rule = m_rules.at(m_present.at(i));
        QString value = source.fields.at(i);
        if (const auto refusal = checkValue(rule, value))
            row.report.refusals.append(*refusal);
        row.values[m_present.at(i)] = value;
    }
    return row;
}

void ImportRun::finish(QList<Row> &batch)
{
    lookUp(batch);
    for (Row &row : batch) {
        // Once a row is refused nothing will be stored: the rest are only checked.
        const bool write = !m_options.dryRun && m_summary.refused == 0;
        try {
            settle(row, write && !row.refused());
        } catch (const store::StoreError &error) {
            throw store::StoreError(QStringLiteral("line %1: %2").arg(row.report.line).arg(error.description()),
                                    error.nativeCode(), error.kind());
        }
        if (row.refused()) {
            row.report.action = RowAction::Refuse;
            ++m_summary.refused;
        }
        m_listener.row(row.report);
    }
    batch.clear();
}

ImportSummary ImportRun::run(const QString &path)
{
    ImportSource source(path, m_options.encoding, m_rules);
    m_present = source.columns();
    m_listener.started(source.encoding(), source.columnNames());

    std::unique_ptr<store::Transaction> transaction;
    if (!m_options.dryRun)
        transaction = m_store.beginWrite();

    QList<Row> batch;
    SourceRow sourceRow;
    while (source.next(sourceRow)) {
        ++m_summary.rows;
        batch.append(read(sourceRow));
        if (batch.size() < kBatchRows)
            continue;
        finish(batch);
        if (!m_listener.progress(source.position(), source.size())) {
            m_summary.cancelled = true;
            return m_summary;  // the transaction rolls back
        }
    }
    finish(batch);
    if (m_summary.rows == 0)
        throw ExchangeError(QStringLiteral("the file has a header row and no rows below it"));
    m_listener.progress(source.size(), source.size());
    if (transaction && m_summary.refused == 0) {
        transaction->commit();
        m_summary.stored = true;
    }
    return m_summary;
}

// Students and courses: one row of the file is one row of the table.
class TableRun : public ImportRun {
public:
    TableRun(ExchangeStore &store, ImportKind kind, const TableRules &table, const ImportOptions &options,
             ImportListener &listener)
        : ImportRun(store, kind, options, listener), m_table(table), m_key(table.indexOf(table.key))
    {
    }

protected:
    void lookUp(const QList<Row> &batch) override
    {
        QStringList keys;
        for (const Row &row : batch)
            if (!row.values.at(m_key).isNull() && !m_seen.contains(row.values.at(m_key)))
                keys << row.values.at(m_key);
        m_stored = m_store.storedKeys(m_table.name, m_table.key, keys);
    }

    void settle(Row &row, bool write) override
    {
        const QString key = row.values.at(m_key);
        row.report.key = key;
        if (key.isNull())
            return;  // refused: the key is required
        if (const int line = m_seen.value(key)) {
            row.refuse(m_table.key, key, QStringLiteral("is also on line %1 of this file").arg(line));
            return;
        }
        m_seen.insert(key, row.report.line);
        if (row.refused())
            return;
        const bool stored = m_stored.contains(key);
        if (stored && !m_options.update) {
            row.refuse(m_table.key, key, QStringLiteral("is already stored; import with update to change it"));
            return;
        }
        row.report.action = stored ? RowAction::Update : RowAction::Add;
        ++(stored ? m_summary.updated : m_summary.added);
        if (!write)
            return;
        if (stored) {
            if (!m_update)
                m_update = m_store.updater(m_table.name, m_table.key, presentColumns(m_key));
            m_update->run(presentValues(row, m_key) << key);
        } else {
            if (!m_insert)
                m_insert = m_store.inserter(m_table.name, presentColumns());
            m_insert->run(presentValues(row));
        }
    }

private:
    const TableRules &m_table;
    int m_key;
    std::optional<Writer> m_insert, m_update;
    QHash<QString, int> m_seen;  // key -> the line it was first on
    QSet<QString> m_stored;
};

// Registrations: rows of one register_no make one select_father row (from its
// first row) and one select_son row per course.
class RegistrationRun : public ImportRun {
public:
    RegistrationRun(ExchangeStore &store, const ImportOptions &options, ImportListener &listener)
        : ImportRun(store, ImportKind::Registrations, options, listener),
          m_registerNo(rule("register_no")), m_studentNo(rule("student_no")), m_date(rule("register_date")),
          m_subNo(rule("sub_no")),
          m_insertHeader(store.inserter(QStringLiteral("select_father"),
                                        {QStringLiteral("register_no"), QStringLiteral("student_no"),
                                         QStringLiteral("register_date")})),
          m_updateHeader(store.updater(QStringLiteral("select_father"), QStringLiteral("register_no"),
                                       {QStringLiteral("student_no"), QStringLiteral("register_date")})),
          m_removeSelections(store.remover(QStringLiteral("select_son"), QStringLiteral("register_no"))),
          m_insertSelection(store.inserter(QStringLiteral("select_son"),
                                           {QStringLiteral("register_no"), QStringLiteral("sub_no")}))
    {
    }

protected:
    void lookUp(const QList<Row> &batch) override
    {
        QStringList registrations, students, courses;
        for (const Row &row : batch) {
            const QString &registerNo = row.values.at(m_registerNo);
            if (!registerNo.isNull() && !m_registrations.contains(registerNo))
                registrations << registerNo;
            if (!row.values.at(m_studentNo).isNull())
                students << row.values.at(m_studentNo);
            if (!row.values.at(m_subNo).isNull())
                courses << row.values.at(m_subNo);
        }
        m_storedRegistrations = m_store.storedKeys(QStringLiteral("select_father"), QStringLiteral("register_no"),
                                                   registrations);
        m_storedStudents = m_store.storedKeys(QStringLiteral("student_data"), QStringLiteral("student_no"), students);
        m_storedCourses = m_store.storedKeys(QStringLiteral("course"), QStringLiteral("sub_no"), courses);
    }

    void settle(Row &row, bool write) override
    {
        const QString registerNo = row.values.at(m_registerNo);
        const QString studentNo = row.values.at(m_studentNo);
        const QString date = row.values.at(m_date);
        const QString subNo = row.values.at(m_subNo);
        row.report.key = registerNo;
        if (row.refused())
            return;
        // A registration is not stored for a student who does not exist, nor with
        // a course that does not, as the course selection editor ensures.
        if (!m_storedStudents.contains(studentNo))
            row.refuse(QStringLiteral("student_no"), studentNo, QStringLiteral("no student has this number"));
        if (!subNo.isNull() && !m_storedCourses.contains(subNo))
            row.refuse(QStringLiteral("sub_no"), subNo, QStringLiteral("no course has this number"));
        const auto seen = m_registrations.constFind(registerNo);
        if (seen != m_registrations.constEnd()) {
            if (seen->studentNo != studentNo)
                row.refuse(QStringLiteral("student_no"), studentNo,
                           QStringLiteral("differs from line %1 (%2) of the same register_no")
                               .arg(seen->line)
                               .arg(seen->studentNo));
            if (seen->date != date)
                row.refuse(QStringLiteral("register_date"), date,
                           QStringLiteral("differs from line %1 (%2) of the same register_no")
                               .arg(seen->line)
                               .arg(seen->date));
        }
        const QString pair = registerNo + QChar(0x1f) + subNo;
        if (!subNo.isNull()) {
            if (const int line = m_selections.value(pair))
                row.refuse(QStringLiteral("sub_no"), subNo,
                           QStringLiteral("is selected twice in this registration (also on line %1)").arg(line));
        }
        const bool first = seen == m_registrations.constEnd();
        const bool stored = first ? m_storedRegistrations.contains(registerNo) : seen->stored;
        if (first && stored && !m_options.update)
            row.refuse(QStringLiteral("register_no"), registerNo,
                       QStringLiteral("is already stored; import with update to replace it"));
        if (row.refused())
            return;

        row.report.action = stored ? RowAction::Update : RowAction::Add;
        if (first) {
            m_registrations.insert(registerNo, {row.report.line, studentNo, date, stored});
            ++(stored ? m_summary.updated : m_summary.added);
        }
        if (!subNo.isNull()) {
            m_selections.insert(pair, row.report.line);
            ++m_summary.selections;
        }
        if (!write)
            return;
        const QVariant dateValue = date.isNull() ? QVariant() : QVariant(date);
        if (first && stored) {
            m_updateHeader.run({studentNo, dateValue, registerNo});
            m_removeSelections.run({registerNo});
        } else if (first) {
            m_insertHeader.run({registerNo, studentNo, dateValue});
        }
        if (!subNo.isNull())
            m_insertSelection.run({registerNo, subNo});
    }

private:
    struct Seen {
        int line;
        QString studentNo;
        QString date;
        bool stored;
    };
    int m_registerNo, m_studentNo, m_date, m_subNo;
    Writer m_insertHeader, m_updateHeader, m_removeSelections, m_insertSelection;
    QHash<QString, Seen> m_registrations;  // register_no -> its first row
    QHash<QString, int> m_selections;      // register_no, sub_no -> line
    QSet<QString> m_storedRegistrations, m_storedStudents, m_storedCourses;
};

} // namespace

QString kindName(ImportKind kind)
{
    switch (kind) {
    case ImportKind::Students:
        return QStringLiteral("students");
    case ImportKind::Courses:
        return QStringLiteral("courses");
    case ImportKind::Registrations:
        break;
    }
    return QStringLiteral("registrations");
}

QStringList importColumns(ImportKind kind)
{
    QStringList names;
    for (const ColumnRule &rule : rulesOf(kind))
        names << rule.name;
    return names;
}

ImportSummary importFile(ExchangeStore &store, ImportKind kind, const QString &path, const ImportOptions &options,
                         ImportListener &listener)
{
    switch (kind) {
    case ImportKind::Students:
        return TableRun(store, kind, studentTable(), options, listener).run(path);
    case ImportKind::Courses:
        return TableRun(store, kind, courseTable(), options, listener).run(path);
    case ImportKind::Registrations:
        break;
    }
    return RegistrationRun(store, options, listener).run(path);
}

} // namespace exchange
