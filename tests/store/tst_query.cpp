/*
 * Checks the SQL text, the bound values and the base table of the store's ready-made queries,
 * without opening a database. A data row names its query by an index, and the test builds all the
 * queries in one array and compares the one at that index. The rows and the array therefore have
 * to keep the same order: a query put in the middle of one list alone would set the later rows
 * against the wrong text.
 */
#include "dialect.h"
#include "query.h"

#include <QTest>

// The statements the editors open their record sets on, word for word as the
// engines receive them: their text is what each engine's plans were checked on.
class QueryTest : public QObject {
    Q_OBJECT

private slots:
    void statementsReadAsIssued_data()
    {
        QTest::addColumn<int>("statement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("baseTable");

        QTest::newRow("students")
            << 0 << "SELECT student_data.* FROM student_data ORDER BY student_data.student_no" << QVariantList()
            << "student_data";
        QTest::newRow("courses") << 1 << "SELECT course.* FROM course ORDER BY course.sub_no" << QVariantList()
                                 << "course";
        QTest::newRow("registration headers")
            << 2
            << "SELECT select_father.*,student_data.cname,student_data.class FROM select_father INNER JOIN "
               "student_data ON select_father.student_no=student_data.student_no ORDER BY select_father.register_no"
            << QVariantList() << "select_father";
        QTest::newRow("all selections")
            << 3
            << "SELECT select_son.*, course.sub_name, course.credit FROM (select_son INNER JOIN select_father ON "
               "select_son.register_no = select_father.register_no) INNER JOIN course ON course.sub_no = "
               "select_son.sub_no ORDER BY select_son.sub_no"
            << QVariantList() << "select_son";
        // The register number travels as a bound value and the text keeps a ? in its place, so the
        // text is the same whichever registration is asked for.
        QTest::newRow("selections of one registration")
            << 4
            << "SELECT select_son.*, course.sub_name, course.credit FROM (select_son INNER JOIN select_father ON "
               "select_son.register_no = select_father.register_no) INNER JOIN course ON course.sub_no = "
               "select_son.sub_no WHERE select_son.register_no = ? ORDER BY select_son.sub_no"
            << QVariantList{"200101010001"} << "select_son";
        // Three numbers give three placeholders, and the values keep the order of the argument:
        // 0420 stays before 0003. The order of the rows comes from ORDER BY, not from this list.
        QTest::newRow("courses numbered")
            << 5 << "SELECT course.* FROM course WHERE course.sub_no IN (?,?,?) ORDER BY course.sub_no"
            << QVariantList{"0001", "0420", "0003"} << "course";
        // An empty list leaves nothing to put between the brackets of IN, and PostgreSQL rejects
        // IN (). A condition that is false for every row stands in its place and binds no values.
        QTest::newRow("courses numbered, none") << 6 << "SELECT course.* FROM course WHERE 0 = 1 ORDER BY course.sub_no"
                                                << QVariantList() << "course";
        // The search text 王_1%! has its wildcards and the escape character itself marked with !,
        // so _ becomes !_, % becomes !% and ! becomes !!. With a % at each end this gives
        // %王!_1!%!!%, bound once for each of the two columns.
        QTest::newRow("students matching, file")
            << 7
            << "SELECT student_data.student_no, student_data.cname, student_data.class FROM student_data WHERE "
               "(student_data.student_no LIKE ? ESCAPE '!' OR student_data.cname LIKE ? ESCAPE '!') "
               "ORDER BY student_data.student_no"
            << QVariantList{"%王!_1!%!!%", "%王!_1!%!!%"} << "student_data";
        // LIKE heeds case on PostgreSQL, hence ILIKE here. The pattern is the same as for the file
        // engine.
        QTest::newRow("students matching, server")
            << 8
            << "SELECT student_data.student_no, student_data.cname, student_data.class FROM student_data WHERE "
               "(student_data.student_no ILIKE ? ESCAPE '!' OR student_data.cname ILIKE ? ESCAPE '!') "
               "ORDER BY student_data.student_no"
            << QVariantList{"%王!_1!%!!%", "%王!_1!%!!%"} << "student_data";
    }

    void statementsReadAsIssued()
    {
        QFETCH(int, statement);
        const store::Query queries[] = {
            store::statements::students(),
            store::statements::courses(),
            store::statements::registrationHeaders(),
            store::statements::allSelections(),
            store::statements::selectionsOf("200101010001"),
            store::statements::coursesNumbered({"0001", "0420", "0003"}),
            store::statements::coursesNumbered({}),
            store::statements::studentsMatching("王_1%!", store::sqliteDialect()),
            store::statements::studentsMatching("王_1%!", store::postgresDialect()),
        };
        const store::Query &query = queries[statement];
        QTEST(query.text(), "text");
        QTEST(query.where.values, "values");
        QTEST(query.baseTable, "baseTable");
    }
};

QTEST_GUILESS_MAIN(QueryTest)
#include "tst_query.moc"
