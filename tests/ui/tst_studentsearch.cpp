/*
 * Checks the student search from the typed text to the chosen student number, on a real database
 * filled for each run. The dialogs are scripted: an answer is queued before the search, and
 * afterwards the recorded choice shows whether a list was offered and what it held. The rows are
 * picked so that a pattern character taken as a wildcard would bring in a second student and so
 * open a chooser. A last test fills more students than the list holds and checks the cut.
 */
#include "database.h"
#include "scripteddialogs.h"
#include "studentsearch.h"
#include "testdb.h"
#include "uitests.h"

#include <QTest>

namespace {

using Kind = ui::SearchResult::Kind;

// Students whose numbers hold the characters a LIKE pattern treats specially, each
// beside one those characters would match as wildcards; a lower-case number; two
// names sharing characters.
void searchRows(TestDb &db)
{
    // One transaction for all rows spares a commit for each insert.
    db.exec("BEGIN");
    db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    db.addStudent("A0800002", QStringLiteral("陳大文"), "102");
    // The lower-case number stands among upper-case ones, so a search that minds the case would
    // miss it or its neighbours.
    db.addStudent("a0800003", QStringLiteral("林小明"), "103");
    db.addStudent("B08'0004", QStringLiteral("李四"), "104");
    // As a wildcard the underscore in "C08_0" would also match C0810005, the next row.
    db.addStudent("C08_0005", QStringLiteral("張三"), "105");
    db.addStudent("C0810005", QStringLiteral("趙六"), "106");
    db.addStudent("D08%0007", QStringLiteral("周七"), "107");
    db.addStudent("D0880007", QStringLiteral("吳八"), "108");
    db.addStudent("E08!0009", QStringLiteral("鄭九"), QString());
    db.addStudent("E0800009", QStringLiteral("Anna Lee"), "110");
    db.exec("COMMIT");
}

// The class needs no shared setup: each test builds its own TestDb and dialogs, so no rows or
// queued answers pass from one run to the next.
class StudentSearchTest : public QObject {
    Q_OBJECT

private slots:
    // What a search finds: one match is taken without a chooser, several are listed in
    // number order, none is NoneMatched; wildcards and quotes match only themselves.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");         // the chooser's answer, when there is one
        QTest::addColumn<QStringList>("listed"); // the rows offered: empty, no chooser
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("value");
        // Answer 1 is the second row of the list, counted from 0, so the value is a0800003.
        QTest::newRow("Chinese, two names") << QStringLiteral("小明") << 1
                                            << QStringList{"A0800001|王小明|101", "a0800003|林小明|103"} << Kind::Found
                                            << "a0800003";
        QTest::newRow("Latin, either case") << "a08000" << 0
                                            << QStringList{"A0800001|王小明|101", "A0800002|陳大文|102",
                                                           "a0800003|林小明|103"}
                                            << Kind::Found << "A0800001";
        // One match gives Found without a chooser; the queued answer 0 is then left unused.
        QTest::newRow("name in Latin letters") << "anna" << 0 << QStringList() << Kind::Found << "E0800009";
        QTest::newRow("number in the other case") << "A0800003" << 0 << QStringList() << Kind::Found << "a0800003";
        // An answer of -1 is the chooser's Cancel: the rows were offered, yet the value stays
        // empty.
        QTest::newRow("chooser cancelled") << QStringLiteral("小") << -1
                                           << QStringList{"A0800001|王小明|101", "a0800003|林小明|103"}
                                           << Kind::Cancelled << "";
        QTest::newRow("none") << QStringLiteral("黃") << 0 << QStringList() << Kind::NoneMatched << "";
        QTest::newRow("quote") << "'" << 0 << QStringList() << Kind::Found << "B08'0004";
        QTest::newRow("underscore") << "C08_0" << 0 << QStringList() << Kind::Found << "C08_0005";
        QTest::newRow("percent") << "D08%" << 0 << QStringList() << Kind::Found << "D08%0007";
        // An exclamation mark in the text must match itself; E0800009 stands beside the row to
        // show when it does not.
        QTest::newRow("escape character") << "E08!" << 0 << QStringList() << Kind::Found << "E08!0009";
        // Taken as a wildcard, a lone percent sign would match all ten students instead of one.
        QTest::newRow("percent alone") << "%" << 0 << QStringList() << Kind::Found << "D08%0007";
        // The blank at the end is part of the search. Trimmed, the text would be "A08" and match
        // three students.
        QTest::newRow("blank kept") << "A08 " << 0 << QStringList() << Kind::NoneMatched << "";
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(QStringList, listed);
        TestDb db;
        searchRows(db);
        const auto database = store::Database::OpenDatabase(db.path());
        ScopedScriptedDialogs dialogs;
        dialogs->chooseAnswers << answer;

        const ui::SearchResult result = students::searchStudents(*database, text);

        QTEST(result.kind, "kind");
        QTEST(result.value, "value");
        // The chooser is opened once or not at all, and an empty listed column means not at all.
        QCOMPARE(dialogs->choices.size(), listed.isEmpty() ? 0 : 1);
        QCOMPARE(dialogs->messages(), QStringList());
        // Without a chooser there is no recorded choice, and first() below needs one.
        if (listed.isEmpty())
            return;
        const ui::Choice &choice = dialogs->choices.first();
        QStringList rows;
        for (const QStringList &row : choice.rows)
            rows << row.join('|');
        QCOMPARE(rows, listed);
        QCOMPARE(choice.headings, QStringList({"Student number", "Chinese name", "Class"}));
        QCOMPARE(choice.listName, QStringLiteral("Matching students"));
        QCOMPARE(choice.note, QStringLiteral("Students whose number or Chinese name contains \u201C%1\u201D: %2.")
                                  .arg(text)
                                  .arg(listed.size()));
    }

    // More matches than the list holds: the first ones in number order are listed, the
    // note gives the whole count and says the list is cut, and a listed row is chosen.
    void longListIsCut()
    {
        TestDb db;
        // The variable may share its name with the namespace: a name before :: is looked up among
        // namespaces and types, so the constant is still found.
        const int students = students::kListedStudents + 50;
        db.exec("BEGIN");
        // Seven digits filled with zeros, S0000000, S0000001 and so on, make the order of the text
        // the order of i.
        for (int i = 0; i < students; ++i)
            db.addStudent(QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("學生"), "101");
        db.exec("COMMIT");
        const auto database = store::Database::OpenDatabase(db.path());
        ScopedScriptedDialogs dialogs;
        // The index of the last listed row. As numbering starts at 0, the same number is in that
        // row's student number, which the last check relies on.
        dialogs->chooseAnswers << students::kListedStudents - 1;

        // The lower-case "s0" matches the whole set, since the zero fill puts a 0 after the S in
        // all these numbers.
        const ui::SearchResult result = students::searchStudents(*database, "s0");

        QCOMPARE(dialogs->choices.size(), 1);
        const ui::Choice &choice = dialogs->choices.first();
        QCOMPARE(choice.rows.size(), students::kListedStudents);
        QCOMPARE(choice.rows.first().first(), QStringLiteral("S0000000"));
        // The first number is the count of all matches, the second the length of the list.
        QCOMPARE(choice.note, QStringLiteral("Students whose number or Chinese name contains \u201Cs0\u201D: %1. "
                                             "The first %2 are listed; type more of the number or name to find "
                                             "the others.")
                                  .arg(students)
                                  .arg(students::kListedStudents));
        QCOMPARE(result.kind, Kind::Found);
        QCOMPARE(result.value, QStringLiteral("S%1").arg(students::kListedStudents - 1, 7, 10, QLatin1Char('0')));
    }
};

} // namespace

std::unique_ptr<QObject> makeStudentSearchTest()
{
    return std::make_unique<StudentSearchTest>();
}

#include "tst_studentsearch.moc"
