/*
 * Checks that the shared table definitions and the database engine agree. Each case opens a new
 * test database, builds a valid row from a definition, spoils one column and compares whether the
 * insert threw with what the definition's flags predict. The cases are generated from the
 * definitions, so a new column brings its own. A second group compares the schema statements made
 * for SQLite and for PostgreSQL, text by text and in sequence, with literal lists kept here.
 */
#include "database.h"
#include "dialect.h"
#include "schema.h"
#include "storeerror.h"
#include "tabledef.h"
#include "testdb.h"

#include <QTest>

using store::FieldDef;
using store::TableDef;

namespace {

// A value of the column's width (three characters where it has none), told apart by `n`.
QVariant valueFor(const FieldDef &column, int n)
{
    // Padding does not cut, so `n` must fit the narrowest column: 2 becomes "0002" at width 4 and
    // "002" without a width, but 10 would overflow a column of width 1.
    return QString::number(n).rightJustified(column.width > 0 ? column.width : 3, QLatin1Char('0'));
}

// The row `n` of the table, every column filled as the editors allow; a selection's
// registration number names the header row of the same `n`.
QVariantList rowOf(const TableDef &table, int n)
{
    // The values follow the order of `table.columns`, so a column's index in the definition is
    // also its index in the row; the breach test relies on this to spoil a single value.
    QVariantList row;
    for (const FieldDef &column : table.columns)
        row << valueFor(column, n);
    return row;
}

// Binds the values to placeholders in the order of columnNames(), which must match the order of
// rowOf(). For three columns the statement ends in "VALUES (?, ?, ?)". An engine refusal comes out
// as an exception.
void insert(store::Database &db, const TableDef &table, const QVariantList &row)
{
    const QStringList names = table.columnNames();
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table.name, names.join(", "), QStringList(names.size(), QStringLiteral("?")).join(", ")),
               row);
}

// Turns the outcome of an insert into a bool. When it returns false the row has been stored. Any
// StoreError counts as a refusal whatever its cause, so the caller must make sure that the breach
// under test is the one reason the row could fail.
bool refused(store::Database &db, const TableDef &table, const QVariantList &row)
{
    try {
        insert(db, table, row);
        return false;
    } catch (const store::StoreError &) {
        return true;
    }
}

// The ways one column of an otherwise valid row is spoiled; the switch in
// engineRefusesWhatTheDefinitionRefuses() applies them.
enum class Breach { Null, Wider, Narrower, Repeated };

} // namespace

// Lets a Breach travel through the test data table as a QVariant. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Breach)

// What the engine refuses is what the definition says, on the engine of this run:
// the schema is made from the same definition that the import and the editors
// check typed values against, so a value one refuses the other refuses too.
class TestTableDef : public QObject {
    Q_OBJECT

private slots:
    void engineHoldsTheColumnsInOrder()
    {
        // The lists are compared by position, so a column that is present but in another place
        // fails as well.
        TestDb fixture;
        const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(fixture.path());
        for (const TableDef *table : store::allTables())
            QCOMPARE(db->tableColumns(table->name), table->storedColumnNames());
    }

    void engineRefusesWhatTheDefinitionRefuses_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<Breach>("breach");
        QTest::addColumn<bool>("expected");
        for (const TableDef *table : store::allTables()) {
            for (const FieldDef &column : table->columns) {
                // Starts a test row named like "course.sub_no empty" and fills its first two
                // columns; the caller must append the breach and then the expected refusal, in the
                // order of the addColumn calls.
                const auto row = [&](const char *what) -> QTestData & {
                    return QTest::addRow("%s.%s %s", qPrintable(table->name), qPrintable(column.name), what)
                           << table->name << column.name;
                };
                // A null is tried on optional columns too, where the expected value is false: the
                // test also fails if the engine is stricter than the definition.
                row("empty") << Breach::Null << column.required;
                // A wider registration number would name no registration.
                if (column.width > 0 && column.references.isEmpty())
                    row("wider") << Breach::Wider << column.checkedWidth;
                // A width of 4 turns "0002" into "000" here, which a check for the exact length
                // refuses.
                if (column.exactWidth)
                    row("narrower") << Breach::Narrower << column.checkedWidth;
                // In the selection table neither column is unique alone. Repeating the
                // registration number gives the pair (1, 2) beside the stored (1, 1), which the
                // key over both columns accepts.
                row("repeated") << Breach::Repeated << column.unique;
            }
        }
    }

    void engineRefusesWhatTheDefinitionRefuses()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(Breach, breach);
        QFETCH(bool, expected);
        // A new database for each data row keeps the rows inserted by one case from colliding with
        // those of the next.
        TestDb fixture;
        const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(fixture.path());
        const TableDef &definition = *store::tableNamed(table);
        // Compares addresses, so it relies on tableNamed() handing out the same object as
        // selectionTable(). Selections reference a registration header: number 2 is needed for the
        // row under test and number 1 for the repeated case.
        if (&definition == &store::selectionTable()) {
            for (int n : {1, 2})
                insert(*db, store::registrationTable(), rowOf(store::registrationTable(), n));
        }
        const int place = definition.indexOf(column);
        const FieldDef &field = definition.columns.at(place);
        // Row 2 is valid as built, so after the switch the altered column is the one possible
        // cause of a refusal.
        QVariantList row = rowOf(definition, 2);
        switch (breach) {
        case Breach::Null:
            row[place] = QVariant();
            break;
        case Breach::Wider:
            row[place] = row.at(place).toString() + QLatin1Char('1');
            break;
        case Breach::Narrower:
            row[place] = row.at(place).toString().chopped(1);
            break;
        case Breach::Repeated:
            // Row 1 is stored first, outside refused(), so a failure of this preparation ends the
            // test instead of passing for the expected refusal. Row 2 then borrows just this
            // column's value; its other values still differ, so no other unique column can
            // collide.
            insert(*db, definition, rowOf(definition, 1));
            row[place] = valueFor(field, 1);
            break;
        }
        QCOMPARE(refused(*db, definition, row), expected);
    }

    // A selection names a course once: the key over both its columns.
    void aSelectionIsNotRepeated()
    {
        TestDb fixture;
        const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(fixture.path());
        // The header must exist before the selection, or the reference would refuse the first
        // insert.
        insert(*db, store::registrationTable(), rowOf(store::registrationTable(), 1));
        insert(*db, store::selectionTable(), rowOf(store::selectionTable(), 1));
        // The header exists and the same row was accepted a moment ago, so this refusal can come
        // only from the key over both columns.
        QVERIFY(refused(*db, store::selectionTable(), rowOf(store::selectionTable(), 1)));
    }

    // Databases already made hold these statements: `upgrade`, `verify` and the
    // backups' checks rely on them, so the definition must keep making them as they are.
    void statementsAsStored_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("stored");
        // The order of the list counts: tables, indexes, then triggers. Commas part the
        // statements, while neighbouring literals without one join into a single statement. The
        // row_version triggers act when an UPDATE left the version alone, taking it from 3 to 4,
        // say; their own UPDATE changes the version, so the WHEN condition keeps it from setting
        // them off again.
        QTest::newRow("file") << store::tableStatements(store::sqliteDialect()) + store::indexStatements(store::sqliteDialect())
                              << QStringList{
            "CREATE TABLE student_data (student_no TEXT NOT NULL UNIQUE, cname TEXT NOT NULL, birthplace TEXT,"
            " birthday TEXT, sex TEXT, id_no TEXT, subject TEXT, year TEXT, period TEXT, class TEXT,"
            " local_address TEXT, now_address TEXT, telephone TEXT, portable_tel TEXT, graduate_year TEXT,"
            " graduate_school TEXT, graduated TEXT, guardian TEXT, occupation TEXT, relation TEXT,"
            " guardian_address TEXT, guardian_tel TEXT, id INTEGER PRIMARY KEY,"
            " row_version INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE course (sub_no TEXT NOT NULL UNIQUE CONSTRAINT \"sub_no must be exactly 4 characters\""
            " CHECK (length(sub_no) = 4), sub_name TEXT, credit TEXT CONSTRAINT \"credit must be 1 character\""
            " CHECK (length(credit) = 1), id INTEGER PRIMARY KEY, row_version INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE select_father (register_no TEXT NOT NULL UNIQUE, student_no TEXT NOT NULL,"
            " register_date TEXT, id INTEGER PRIMARY KEY, row_version INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE select_son (register_no TEXT NOT NULL REFERENCES select_father(register_no)"
            " ON UPDATE CASCADE ON DELETE CASCADE, sub_no TEXT, id INTEGER PRIMARY KEY,"
            " row_version INTEGER NOT NULL DEFAULT 0, UNIQUE (register_no, sub_no))",
            "CREATE INDEX select_son_sub_no ON select_son(sub_no)",
            "CREATE INDEX select_father_student_no ON select_father(student_no)",
            "CREATE TRIGGER student_no_carry AFTER UPDATE OF student_no ON student_data"
            " WHEN OLD.student_no IS NOT NEW.student_no BEGIN UPDATE select_father SET student_no = NEW.student_no"
            " WHERE student_no = OLD.student_no; END",
            "CREATE TRIGGER sub_no_carry AFTER UPDATE OF sub_no ON course WHEN OLD.sub_no IS NOT NEW.sub_no"
            " BEGIN UPDATE select_son SET sub_no = NEW.sub_no WHERE sub_no = OLD.sub_no; END",
            "CREATE TRIGGER student_data_row_version AFTER UPDATE ON student_data WHEN NEW.row_version IS"
            " OLD.row_version BEGIN UPDATE student_data SET row_version = OLD.row_version + 1 WHERE id = NEW.id; END",
            "CREATE TRIGGER course_row_version AFTER UPDATE ON course WHEN NEW.row_version IS OLD.row_version"
            " BEGIN UPDATE course SET row_version = OLD.row_version + 1 WHERE id = NEW.id; END",
            "CREATE TRIGGER select_father_row_version AFTER UPDATE ON select_father WHEN NEW.row_version IS"
            " OLD.row_version BEGIN UPDATE select_father SET row_version = OLD.row_version + 1 WHERE id = NEW.id; END",
            "CREATE TRIGGER select_son_row_version AFTER UPDATE ON select_son WHEN NEW.row_version IS"
            " OLD.row_version BEGIN UPDATE select_son SET row_version = OLD.row_version + 1 WHERE id = NEW.id; END",
        };
        // The "C" collation compares by byte value, independent of the server's locale.
        const QString text = "text COLLATE \"C\"";
        // BY DEFAULT, unlike ALWAYS, lets an insert supply its own id.
        const QString id = "id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
        const QString version = "row_version integer NOT NULL DEFAULT 0";
        // Here the version is raised by a BEFORE trigger that alters NEW, so no second UPDATE runs
        // and one function serves four tables. The carry functions may return NULL because
        // PostgreSQL ignores the result of an AFTER row trigger. The index on sub_no names id,
        // while a SQLite index entry already ends with the rowid, which id is there.
        QTest::newRow("server") << store::tableStatements(store::postgresDialect()) + store::indexStatements(store::postgresDialect())
                                << QStringList{
            "CREATE SCHEMA school",
            "CREATE TABLE student_data (student_no " + text + " NOT NULL UNIQUE, cname " + text + " NOT NULL,"
            " birthplace " + text + ", birthday " + text + ", sex " + text + ", id_no " + text + ", subject " + text
            + ", year " + text + ", period " + text + ", class " + text + ", local_address " + text
            + ", now_address " + text + ", telephone " + text + ", portable_tel " + text + ", graduate_year " + text
            + ", graduate_school " + text + ", graduated " + text + ", guardian " + text + ", occupation " + text
            + ", relation " + text + ", guardian_address " + text + ", guardian_tel " + text + ", " + id + ", "
            + version + ")",
            "CREATE TABLE course (sub_no " + text + " NOT NULL UNIQUE CONSTRAINT \"sub_no must be exactly 4"
            " characters\" CHECK (length(sub_no) = 4), sub_name " + text + ", credit " + text
            + " CONSTRAINT \"credit must be 1 character\" CHECK (length(credit) = 1), " + id + ", " + version + ")",
            "CREATE TABLE select_father (register_no " + text + " NOT NULL UNIQUE, student_no " + text
            + " NOT NULL, register_date " + text + ", " + id + ", " + version + ")",
            "CREATE TABLE select_son (register_no " + text + " NOT NULL REFERENCES select_father(register_no)"
            " ON UPDATE CASCADE ON DELETE CASCADE, sub_no " + text + ", " + id + ", " + version
            + ", UNIQUE (register_no, sub_no))",
            "CREATE INDEX select_son_sub_no ON select_son(sub_no, id)",
            "CREATE INDEX select_father_student_no ON select_father(student_no)",
            "CREATE OR REPLACE FUNCTION school.student_no_carry() RETURNS trigger LANGUAGE plpgsql"
            " SET search_path = pg_catalog, school, pg_temp AS $$ BEGIN UPDATE school.select_father"
            " SET student_no = NEW.student_no WHERE student_no = OLD.student_no; RETURN NULL; END $$",
            "CREATE OR REPLACE TRIGGER student_no_carry AFTER UPDATE OF student_no ON school.student_data FOR EACH ROW"
            " WHEN (OLD.student_no IS DISTINCT FROM NEW.student_no) EXECUTE FUNCTION school.student_no_carry()",
            "CREATE OR REPLACE FUNCTION school.sub_no_carry() RETURNS trigger LANGUAGE plpgsql"
            " SET search_path = pg_catalog, school, pg_temp AS $$ BEGIN UPDATE school.select_son"
            " SET sub_no = NEW.sub_no WHERE sub_no = OLD.sub_no; RETURN NULL; END $$",
            "CREATE OR REPLACE TRIGGER sub_no_carry AFTER UPDATE OF sub_no ON school.course FOR EACH ROW"
            " WHEN (OLD.sub_no IS DISTINCT FROM NEW.sub_no) EXECUTE FUNCTION school.sub_no_carry()",
            "CREATE OR REPLACE FUNCTION school.row_version_moved() RETURNS trigger LANGUAGE plpgsql"
            " SET search_path = pg_catalog, pg_temp AS $$ BEGIN NEW.row_version := OLD.row_version + 1; RETURN NEW;"
            " END $$",
            "CREATE TRIGGER student_data_row_version BEFORE UPDATE ON school.student_data FOR EACH ROW"
            " EXECUTE FUNCTION school.row_version_moved()",
            "CREATE TRIGGER course_row_version BEFORE UPDATE ON school.course FOR EACH ROW"
            " EXECUTE FUNCTION school.row_version_moved()",
            "CREATE TRIGGER select_father_row_version BEFORE UPDATE ON school.select_father FOR EACH ROW"
            " EXECUTE FUNCTION school.row_version_moved()",
            "CREATE TRIGGER select_son_row_version BEFORE UPDATE ON school.select_son FOR EACH ROW"
            " EXECUTE FUNCTION school.row_version_moved()",
        };
    }

    void statementsAsStored()
    {
        QFETCH(QStringList, made);
        QFETCH(QStringList, stored);
        // Compares whole lists, so an added, missing or moved statement fails as surely as a
        // changed word.
        QCOMPARE(made, stored);
    }
};

// The guiless main creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestTableDef)
#include "tst_tabledef.moc"
