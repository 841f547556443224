#include "rowchecks.h"
#include "studentfields.h"
#include "tabledef.h"

#include <QTest>

// The student form's lines and its coded columns come from the table's own
// definition, which the import checks files against as well.
class TestStudentFields : public QObject {
    Q_OBJECT

private slots:
    // The designed captions and box limits; a coded column's box takes its longer word.
    void linesAsDesigned_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("maxChars");
        const QList<std::pair<const char *, int>> lines{
            {"Student_no", 8},    {"Name", 16},         {"Birthplace", 22},       {"Birthday", 8},
            {"Sex", 6},           {"Id_no", 10},        {"Subject", 15},          {"Year", 3},
            {"Period", 1},        {"Class", 3},         {"Local_address", 63},    {"Now_Address", 63},
            {"Telphone", 11},     {"Portable Tel", 10}, {"Graduate_Year", 7},     {"Graduate_school", 20},
            {"Graduate?", 10},    {"Guardian", 16},     {"Occupation", 15},       {"Relation", 15},
            {"Guardian_Address", 63}, {"Telphone", 11},
        };
        for (int i = 0; i < lines.size(); ++i)
            QTest::addRow("%d %s", i, lines.at(i).first) << i << lines.at(i).first << lines.at(i).second;
    }

    void linesAsDesigned()
    {
        QFETCH(int, column);
        QFETCH(QString, caption);
        QFETCH(int, maxChars);
        QCOMPARE(int(store::studentTable().columns.size()), students::kFieldCount);
        const students::FieldLayout &line = students::fieldLayouts().at(column);
        QCOMPARE(QString::fromLatin1(line.caption), caption);
        QCOMPARE(line.maxChars, maxChars);
    }

    // Each word a clerk types is stored as its code by the editor and by an import
    // alike, and the stored code shows as that word again.
    void codedWordsRoundTrip_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("code");
        QTest::newRow("sex 1") << students::kSexColumn << "male" << "1";
        QTest::newRow("sex 0") << students::kSexColumn << "female" << "0";
        QTest::newRow("graduated 1") << students::kGraduatedColumn << "gradure" << "1";
        QTest::newRow("graduated 0") << students::kGraduatedColumn << "no gradure" << "0";
    }

    void codedWordsRoundTrip()
    {
        QFETCH(int, column);
        QFETCH(QString, word);
        QFETCH(QString, code);
        QCOMPARE(students::storedValue(column, word), std::optional<QString>(code));
        QCOMPARE(students::displayText(column, code), word);

        const QByteArray utf8 = word.toUtf8();
        QByteArrayView imported(utf8);
        QVERIFY(!exchange::checkValue(store::studentTable().columns.at(column), imported));
        QCOMPARE(imported, code.toUtf8());
    }

    // Only the coded columns translate: a plain column keeps a "1" or a word as typed.
    void plainColumnsKeepTheirText()
    {
        for (int column = 0; column < students::kFieldCount; ++column) {
            const bool coded = column == students::kSexColumn || column == students::kGraduatedColumn;
            QCOMPARE(store::studentTable().columns.at(column).coded(), coded);
            if (!coded) {
                QCOMPARE(students::displayText(column, QStringLiteral("1")), QStringLiteral("1"));
                QCOMPARE(students::storedValue(column, QStringLiteral("male")), std::optional<QString>("male"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestStudentFields)
#include "tst_studentfields.moc"
