#include "testdb.h"

#include "database.h"
#include "recordset.h"
#include "statement.h"

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &statement, const store::StoreError &error)
{
    throw std::runtime_error((statement + ": " + error.description()).toStdString());
}

} // namespace

TestDb::TestDb() : m_path(m_dir.filePath("School.MDB")), m_db(store::Database::Create(m_path))
{
    // Fixtures build what an older file may hold (selections whose header is gone,
    // as the keys of today's schema would not let them), so this connection alone
    // leaves the foreign keys unenforced.
    m_db->Execute("PRAGMA foreign_keys=OFF");
}

TestDb::~TestDb()
{
    m_db->Close();
}

void TestDb::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << "?";
    exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", ")), values);
}

void TestDb::exec(const QString &statement, const QVariantList &values)
{
    try {
        m_db->Execute(statement, values);
    } catch (const store::StoreError &error) {
        fail(statement, error);
    }
}

QList<QVariantList> TestDb::read(const QString &select, const QVariantList &values) const
{
    store::Database::OpenOptions options;
    options.checkTables = false;
    QList<QVariantList> rows;
    try {
        const std::shared_ptr<store::Database> db = store::Database::Open(m_path, options);
        store::Statement query = db->Read(select, values);
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < query.columnCount(); ++c)
                row << query.value(c);
            rows << row;
        }
    } catch (const store::StoreError &error) {
        fail(select, error);
    }
    return rows;
}

QVariant TestDb::scalar(const QString &select, const QVariantList &values) const
{
    const QList<QVariantList> rows = read(select, values);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void TestDb::addStudent(const QString &studentNo, const QString &cname, const QString &cls)
{
    insert("student_data", {"student_no", "cname", "class"},
           {studentNo, cname, cls.isNull() ? QVariant() : QVariant(cls)});
}

void TestDb::addCourse(const QString &subNo, const QVariant &subName, const QVariant &credit)
{
    insert("course", {"sub_no", "sub_name", "credit"}, {subNo, subName, credit});
}

void TestDb::addRegistration(const QString &registerNo, const QString &studentNo, const QString &date,
                             const QStringList &subNos)
{
    insert("select_father", {"register_no", "student_no", "register_date"}, {registerNo, studentNo, date});
    for (const QString &subNo : subNos)
        insert("select_son", {"register_no", "sub_no"}, {registerNo, subNo});
}

void TestDb::anotherClerkWrites(const store::Query &query, const QString &keyColumn, const QString &key,
                                const QString &column, const QString &value) const
{
    try {
        const std::shared_ptr<store::Database> other = store::Database::OpenDatabase(m_path);
        const std::shared_ptr<store::Recordset> rs = other->OpenRecordset(query);
        rs->FindFirst(keyColumn, key);
        if (rs->NoMatch())
            throw std::runtime_error(("no row to write: " + key).toStdString());
        store::Transaction transaction(*other);
        if (column.isEmpty()) {
            rs->Delete();
        } else {
            rs->Edit();
            rs->SetField(column, value);
            rs->Update();
        }
        transaction.commit();
    } catch (const store::StoreError &error) {
        fail(query.text(), error);
    }
}
