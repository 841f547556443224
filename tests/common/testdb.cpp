#include "testdb.h"

#include "schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace {

QSqlDatabase openConnection(const QString &path, const QString &name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(path);
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

void run(QSqlQuery &q, const QString &statement, const QVariantList &values)
{
    if (!q.prepare(statement))
        throw std::runtime_error((statement + ": " + q.lastError().text()).toStdString());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error((statement + ": " + q.lastError().text()).toStdString());
}

} // namespace

TestDb::TestDb()
    : m_path(m_dir.filePath("School.MDB")),
      m_connection("testdb-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = openConnection(m_path, m_connection);
    store::createSchema(db);
}

TestDb::~TestDb()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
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
    QSqlQuery q(QSqlDatabase::database(m_connection));
    run(q, statement, values);
}

QList<QVariantList> TestDb::read(const QString &select, const QVariantList &values) const
{
    const QString name = m_connection + "-read";
    QList<QVariantList> rows;
    {
        QSqlDatabase db = openConnection(m_path, name);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        run(q, select, values);
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            rows << row;
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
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
