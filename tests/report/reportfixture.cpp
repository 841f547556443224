/*
 * Fills databases for the report tests and turns exported PDFs back into text. The rows go in
 * through TestDb in an order the tests rely on, with courses stored out of key order. The
 * selection without a header goes in last, because making room for it lifts the foreign key that
 * guards the other rows.
 */
#include "reportfixture.h"

#include <QProcess>

void fillEdgeCases(TestDb &db)
{
    db.addStudent("A0800001", "王小明", "101");
    db.addStudent("A0800002", "李大華", "102");
    db.addStudent("A0800003", "陳美玲"); // no class
    db.addCourse("0003", QVariant(), QVariant());
    db.addCourse("0001", "Math", "3");
    db.addCourse("0002", "Art", "2");
    db.addCourse("0004", "Music", "1");
    db.addRegistration("200103010001", "A0800001", "2001/03/01", {"0001"});
    db.addRegistration("200103010002", "A0800002", "2001/03/01", {"0001"});
    db.addRegistration("200103010005", "A0800003", "2001/03/01", {"0003"});
    db.addRegistration("200103010003", "A0800001", "2001/03/02", {"0001"});
    // A header whose student is gone.
    db.addRegistration("200103010004", "A0899999", "2001/03/02", {"0004"});
    addSelectionWithoutHeader(db, "200103019999", "0004");
}

void addSelectionWithoutHeader(TestDb &db, const QString &registerNo, const QVariant &subNo)
{
    db.exec(TestDb::byEngine("PRAGMA foreign_keys=OFF",
                             "ALTER TABLE select_son DROP CONSTRAINT select_son_register_no_fkey"));
    db.insert("select_son", {"register_no", "sub_no"}, {registerNo, subNo});
}

void fillLongCourse(TestDb &db, int students)
{
    db.addCourse("0001", "Math", "3");
    // One transaction for the whole loop spares a commit per row.
    db.exec("BEGIN");
    for (int i = 1; i <= students; ++i) {
        // Padding keeps the numbers at a fixed width: 7 gives A0800007 and registration
        // 200103000007.
        const QString studentNo = QString("A08%1").arg(i, 5, 10, QChar('0'));
        const QString registerNo = QString("2001030%1").arg(i, 5, 10, QChar('0'));
        db.addStudent(studentNo, QString("學生%1").arg(i), "101");
        db.addRegistration(registerNo, studentNo, "2001/03/01", {"0001"});
    }
    db.exec("COMMIT");
}

QStringList pdfPages(const QString &pdfFile)
{
    QProcess process;
    // The final "-" sends the text to standard output.
    process.start("pdftotext", {"-layout", "-enc", "UTF-8", pdfFile, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // The CJK font maps some characters to look-alike radicals (生 to U+2F63): NFKC
    // folds them back.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput())
                            .normalized(QString::NormalizationForm_KC)
                            .split('\f');
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one blank.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
