/*
 * Carries an import from the opened file to the commit. importFile() picks the ImportRun subclass
 * for the kind; run() then pulls rows from ImportSource, read() puts each row's values in rule
 * order and checks them one by one, and finish() lets settle() judge the row against the keys
 * already met and the stored tables before the listener hears of it. Unless it is a dry run, rows
 * are written as they come, inside one transaction. The first refusal stops the writing but not
 * the checking, so later rows are still reported, and the commit is left out.
 */
#include "importer.h"

#include <QCoreApplication>

#include "database.h"
#include "exchangeerror.h"
#include "exchangestore.h"
#include "formulaguard.h"
#include "importsource.h"
#include "registrationstore.h"
#include "storeerror.h"

#include <memory>
#include <optional>
#include <vector>

namespace exchange {

QStringList RowReport::values() const
{
    return source ? source->texts() : QStringList();
}

void ImportListener::started(const ChosenEncoding &, const QStringList &) {}
void ImportListener::row(const RowReport &) {}
bool ImportListener::progress(qint64, qint64)
{
    return true;
}

namespace {

// The listener hears of progress every this many rows.
constexpr int kProgressRows = 256;

// The position of a rule in this list is its index in Row::values and in m_present. There is no
// default case, so a kind not named here would get the registration columns.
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
    return registrationFileColumns();
}

// A row on its way: the report, and its values by rule as UTF-8 (a null view
// where the file names no such column or the cell is empty), pointing into the
// row as read.
struct Row {
    // report.source and the views point into the SourceRow held by run(), which the next row
    // overwrites. One Row serves the whole file, so read() has to reset each field.
    RowReport report;
    std::vector<QByteArrayView> values;
    // The value is converted to a QString here, so the refusal does not depend on the row's views.
    // The action is not touched: finish() sets it once settle() is done.
    void refuse(const QString &column, QByteArrayView value, const QString &reason)
    {
        report.refusals.append({column, QString::fromUtf8(value), reason});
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
    // Decides the row's action (or refuses it) and, when `write`, stores it.
    virtual void settle(Row &row, bool write) = 0;

    // Gives -1 for an unknown name. RegistrationRun uses the results as indexes without a test, so
    // the names it asks for must be among the rules of its kind.
    int rule(const char *column) const
    {
        for (int i = 0; i < m_rules.size(); ++i)
            if (m_rules.at(i).name == QLatin1String(column))
                return i;
        return -1;
    }
    // The rules the file names, for insert and update, and their values bound
    // from `first` on.
    QStringList presentColumns(int except = -1) const;
    // Goes through m_present in the same order as presentColumns(). A Writer made from that list
    // must be bound with the same `except`, or values land in the wrong columns.
    void bindPresent(Writer &writer, const Row &row, int except = -1) const;

    ExchangeStore &m_store;
    ImportOptions m_options;
    ImportListener &m_listener;
    QList<ColumnRule> m_rules;
    // The rule index of each file column, in the file's order: {2, 0} means that the first field
    // of a row goes to values[2] and the second to values[0]. Empty until run() has opened the
    // file.
    QVector<int> m_present;
    ImportSummary m_summary;

private:
    void read(const SourceRow &source, Row &row) const;
    void finish(Row &row);
};

QStringList ImportRun::presentColumns(int except) const
{
    QStringList columns;
    for (int r : m_present)
        if (r != except)
            columns << m_rules.at(r).name;
    return columns;
}

void ImportRun::bindPresent(Writer &writer, const Row &row, int except) const
{
    int index = 0;
    for (int r : m_present)
        if (r != except)
            writer.bind(index++, row.values[size_t(r)]);
}

void ImportRun::read(const SourceRow &source, Row &row) const
{
    row.report.line = source.line;
    // Stands until settle() decides otherwise, so a settle() that returns early leaves the row
    // marked as refused.
    row.report.action = RowAction::Refuse;
    row.report.refusals = source.refusals;
    row.report.source = &source;
    row.report.keyUtf8 = QByteArrayView();
    row.values.assign(size_t(m_rules.size()), QByteArrayView());
    // A row with the wrong number of fields must stop here: with four columns in the header and
    // three fields in the row, field(3) below would lie past the end. Its values stay null, the
    // key included.
    if (row.refused())
        return;
    for (int i = 0; i < m_present.size(); ++i) {
        const ColumnRule &rule = m_rules.at(m_present.at(i));
        // The apostrophe comes off before the check, so the rules judge the text itself and not
        // its written form.
        QByteArrayView value = unguarded(source.field(i));
        if (const auto refusal = checkValue(rule, value))
            row.report.refusals.append(*refusal);
        row.values[size_t(m_present.at(i))] = value;
    }
}

void ImportRun::finish(Row &row)
{
    // Once a row is refused nothing will be stored: the rest are only checked.
    const bool write = !m_options.dryRun && m_summary.refused == 0;
    try {
        settle(row, write && !row.refused());
    } catch (const store::StoreError &error) {
        // Puts the line number in front of the engine's message and keeps its code and kind, so a
        // caller that tells errors apart by these still can. Leaving run() this way also skips the
        // commit.
        throw store::StoreError(QCoreApplication::translate("exchange", "line %1: %2").arg(row.report.line).arg(error.description()),
                                error.nativeCode(), error.kind());
    }
    // Looks at the refusals again, since settle() may have added some of its own. The count raised
    // here is what turns writing off for the rows that follow.
    if (row.refused()) {
        row.report.action = RowAction::Refuse;
        ++m_summary.refused;
    }
    m_listener.row(row.report);
}

// Meant to be called once per object: the summary, and the keys met in the subclasses, carry on
// from whatever is already there.
ImportSummary ImportRun::run(const QString &path)
{
    // Opening the file and matching its header come before the transaction, so a file that fails
    // there never starts a write. m_present has to be set before the first read().
    ImportSource source(path, m_options.encoding, m_rules);
    m_present = source.columns();
    m_listener.started(source.encoding(), source.columnNames());

    std::unique_ptr<store::Transaction> transaction;
    if (!m_options.dryRun)
        transaction = m_store.beginWrite();

    SourceRow sourceRow;
    Row row;
    while (source.next(sourceRow)) {
        ++m_summary.rows;
        read(sourceRow, row);
        finish(row);
        // Asked after rows 256, 512 and so on; a file of 200 rows reports only once, at the end.
        // The counts in a cancelled summary are of rows settled, not of rows kept.
        if (m_summary.rows % kProgressRows == 0 && !m_listener.progress(source.position(), source.size())) {
            m_summary.cancelled = true;
            return m_summary;  // the transaction rolls back
        }
    }
    if (m_summary.rows == 0)
        throw ExchangeError(QCoreApplication::translate("exchange", "the file has a header row and no rows below it"));
    m_listener.progress(source.size(), source.size());
    // `stored` is the one sign that the counts took effect: after a dry run or a refusal, added
    // and updated still tell what the accepted rows would have done.
    if (transaction && m_summary.refused == 0) {
        transaction->commit();
        m_summary.stored = true;
    }
    return m_summary;
}

// Students and courses: one row of the file is one row of the table.
class TableRun : public ImportRun {
public:
    // `kind` and `table` must name the same table: m_key is an index into table.columns but is
    // used on values laid out by the rules of `kind`.
    TableRun(ExchangeStore &store, ImportKind kind, const TableRules &table, const ImportOptions &options,
             ImportListener &listener)
        : ImportRun(store, kind, options, listener), m_table(table), m_key(table.indexOf(table.key)),
          m_seen(store.seenKeys(table.name, 0)), m_stored(store.finder(table.name, table.key))
    {
    }

protected:
    void settle(Row &row, bool write) override
    {
        const QByteArrayView key = row.values[size_t(m_key)];
        row.report.keyUtf8 = key;
        if (key.isNull())
            return;  // refused: the key is required
        // Comes before the test for other refusals, so a key repeated in the file is noticed even
        // when its first row was refused for another column. It also comes before any look-up in
        // the table, where a key inserted earlier in this run would pass for one stored before.
        if (!m_seen->add(key, row.report.line)) {
            m_seen->find(key);
            row.refuse(m_table.key, key, QCoreApplication::translate("exchange", "is also on line %1 of this file").arg(m_seen->line()));
            return;
        }
        if (row.refused())
            return;
        // Storing a new row tells at once whether its key is taken: no look-up first.
        const bool stored = write && !m_options.update ? !insert(row) : m_stored.contains(key);
        if (stored && !m_options.update) {
            row.refuse(m_table.key, key, QCoreApplication::translate("exchange", "is already stored; import with update to change it"));
            return;
        }
        row.report.action = stored ? RowAction::Update : RowAction::Add;
        ++(stored ? m_summary.updated : m_summary.added);
        // Without update, the insert() above has already written the row; only an update run still
        // has something to write.
        if (!write || !m_options.update)
            return;
        if (!stored) {
            insert(row);
            return;
        }
        // The statement is made once, on first need, since its column list comes from m_present,
        // which is still empty when the constructor runs. insert() waits for the same reason.
        if (!m_update)
            m_update = m_store.updater(m_table.name, m_table.key, presentColumns(m_key));
        bindPresent(*m_update, row, m_key);
        // The key goes last, after the other columns: with three columns in the file, two values
        // take places 0 and 1 and the key takes place 2.
        m_update->bind(int(m_present.size()) - 1, key).run();
    }

private:
    // False when the row's key is taken and nothing was written.
    bool insert(const Row &row)
    {
        if (!m_insert)
            m_insert = m_store.newKeyInserter(m_table.name, presentColumns());
        bindPresent(*m_insert, row);
        // One row changed means the key was free; any other count is read as a key already taken.
        return m_insert->run() == 1;
    }

    const TableRules &m_table;
    int m_key;
    std::unique_ptr<SeenKeys> m_seen;  // key -> the line it was first on
    KeyFinder m_stored;
    std::optional<Writer> m_insert, m_update;
};

// Registrations: rows of one register_no make one select_father row (from its
// first row) and one select_son row per course.
class RegistrationRun : public ImportRun {
public:
    // The base class is built first, so m_rules is filled when rule() is called here.
    RegistrationRun(ExchangeStore &store, const ImportOptions &options, ImportListener &listener)
        : ImportRun(store, ImportKind::Registrations, options, listener),
          m_registerNo(rule("register_no")), m_studentNo(rule("student_no")), m_date(rule("register_date")),
          m_subNo(rule("sub_no")),
          // register_no -> the line of its first row, its student_no, register_date and "1" when stored before
          m_registrations(store.seenKeys(QStringLiteral("registrations"), 3)),
          // register_no, sub_no -> line
          m_selections(store.seenKeys(QStringLiteral("selections"), 0)),
          m_registrationStore(store.database())
    {
    }

protected:
    void settle(Row &row, bool write) override
    {
        const QByteArrayView registerNo = row.values[size_t(m_registerNo)];
        const QByteArrayView studentNo = row.values[size_t(m_studentNo)];
        const QByteArrayView date = row.values[size_t(m_date)];
        const QByteArrayView subNo = row.values[size_t(m_subNo)];
        row.report.keyUtf8 = registerNo;
        if (row.refused())
            return;
        // A registration is not stored for a student who does not exist, nor with
        // a course that does not, as the course selection editor ensures.
        if (!m_registrationStore.hasStudent(studentNo))
            row.refuse(QStringLiteral("student_no"), studentNo,
                       QCoreApplication::translate("exchange", "no student has this number"));
        if (!subNo.isNull() && !m_registrationStore.hasCourse(subNo))
            row.refuse(QStringLiteral("sub_no"), subNo,
                       QCoreApplication::translate("exchange", "no course has this number"));
        // When found, line() and value() below speak of the first accepted row of this
        // register_no. A refused row is not recorded, so the next row of that registration counts
        // as the first again.
        const bool first = !m_registrations->find(registerNo);
        bool stored = false;
        if (!first) {
            const QString line = QString::number(m_registrations->line());
            if (m_registrations->value(0) != studentNo)
                row.refuse(QStringLiteral("student_no"), studentNo,
                           QCoreApplication::translate("exchange", "differs from line %1 (%2) of the same register_no")
                               .arg(line, QString::fromUtf8(m_registrations->value(0))));
            if (m_registrations->value(1) != date)
                row.refuse(QStringLiteral("register_date"), date,
                           QCoreApplication::translate("exchange", "differs from line %1 (%2) of the same register_no")
                               .arg(line, QString::fromUtf8(m_registrations->value(1))));
            stored = m_registrations->value(2) == "1";
        }
        if (!subNo.isNull()) {
            m_pair.resize(0);
            // The separator keeps pairs apart that would otherwise run together: "1" with "23" and
            // "12" with "3" would both give "123".
            m_pair.append(registerNo.data(), registerNo.size()).append('\x1f').append(subNo.data(), subNo.size());
            if (m_selections->find(m_pair))
                row.refuse(QStringLiteral("sub_no"), subNo,
                           QCoreApplication::translate("exchange", "is selected twice in this registration (also on line %1)")
                               .arg(m_selections->line()));
        }
        // Asked only for the first row. By the second, this run may have written the header
        // itself, and the registration would look stored before; later rows use the remembered "1"
        // or "0" instead.
        if (first)
            stored = m_registrationStore.hasRegistration(registerNo);
        if (first && stored && !m_options.update)
            row.refuse(QStringLiteral("register_no"), registerNo,
                       QCoreApplication::translate("exchange", "is already stored; import with update to replace it"));
        // From here the row is accepted. Nothing is recorded or counted before this point, so a
        // refused row leaves no trace in either key table.
        if (row.refused())
            return;

        row.report.action = stored ? RowAction::Update : RowAction::Add;
        if (first) {
            m_registrations->add(registerNo, row.report.line, {studentNo, date, stored ? "1" : "0"});
            ++(stored ? m_summary.updated : m_summary.added);
        }
        if (!subNo.isNull()) {
            m_selections->add(m_pair, row.report.line);
            ++m_summary.selections;
        }
        if (!write)
            return;
        // The old courses are removed on the first row only. For a registration of three rows, row
        // 1 replaces the header and clears the courses, then rows 1 to 3 each add their own;
        // clearing on each row would leave just the last.
        if (first && stored) {
            m_registrationStore.replaceHeader(registerNo, studentNo, date);
            m_registrationStore.removeCourses(registerNo);
        } else if (first) {
            m_registrationStore.addHeader(registerNo, studentNo, date);
        }
        if (!subNo.isNull())
            m_registrationStore.addCourse(registerNo, subNo);
    }

private:
    int m_registerNo, m_studentNo, m_date, m_subNo;
    std::unique_ptr<SeenKeys> m_registrations, m_selections;
    selection::RegistrationStore m_registrationStore;
    QByteArray m_pair;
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

ImportSummary importFile(ExchangeStore &store, ImportKind kind, const QString &path, const ImportOptions &options,
                         ImportListener &listener)
{
    switch (kind) {
    case ImportKind::Students:
        // The run is a temporary that lasts until run() returns, and so does whatever
        // studentTable() gives, which the run holds by reference.
        return TableRun(store, kind, studentTable(), options, listener).run(path);
    case ImportKind::Courses:
        return TableRun(store, kind, courseTable(), options, listener).run(path);
    case ImportKind::Registrations:
        break;
    }
    return RegistrationRun(store, options, listener).run(path);
}

} // namespace exchange
