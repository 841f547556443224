/*
 * Checks how a store error met while writing records is turned into a sentence for the user, with
 * the engine's own words kept on the line below. One table of rows drives two checks:
 * refusalMessage called directly, and writing put round an action that throws, which has to pass
 * on an error of the same kind with the same text. Two further tests cover a writing nested in
 * another and an exception that is no store error.
 */
#include "refusals.h"
#include "storeerror.h"
#include "uitests.h"

#include <QTest>

// Test columns carry these enums in a QVariant, which works by metatype. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(store::StoreError::Kind)
Q_DECLARE_METATYPE(ui::Write)

namespace {

using Kind = store::StoreError::Kind;

// QTest runs the private slots as tests and pairs a slot ending in _data with the one of the same
// name, once for each row.
class RefusalsTest : public QObject {
    Q_OBJECT

private slots:
    void plainSentenceNamesTheRecord_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<ui::Write>("write");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("duplicate");
        QTest::addColumn<QString>("lead");
        const QStringList one{"0001"};
        QTest::newRow("number used") << Kind::Duplicate << ui::Write::Save << one << QString()
                                     << "The course number 0001 is already used.";
        // A duplicate sentence given by the caller replaces the stock one, with %1 filled by the
        // number.
        QTest::newRow("number used, own sentence") << Kind::Duplicate << ui::Write::Save << one
                                                   << "The course %1 is already selected."
                                                   << "The course 0001 is already selected.";
        QTest::newRow("locked, save") << Kind::Locked << ui::Write::Save << one << QString()
                                      << "The course 0001 was not saved: another program is using the database.";
        // Several numbers are counted, not listed: three of them give "The 3 courses were".
        QTest::newRow("locked, delete of three")
            << Kind::Locked << ui::Write::Delete << QStringList{"0001", "0002", "0003"} << QString()
            << "The 3 courses were not deleted: another program is using the database.";
        // With no number at all the sentence stays in the plural and gives no count.
        QTest::newRow("read-only, the rows of an edit") << Kind::ReadOnly << ui::Write::Save << QStringList() << QString()
                                                        << "The courses were not saved: the database is read-only.";
        QTest::newRow("disk full") << Kind::DiskFull << ui::Write::Save << one << QString()
                                   << "The course 0001 was not saved: the disk is full.";
        QTest::newRow("connection lost") << Kind::ConnectionLost << ui::Write::Save << one << QString()
                                         << "The course 0001 was not saved: the connection to the database was "
                                            "lost. The next command connects again.";
        // An empty lead stands for a kind without a plain sentence; the engine's words are then
        // expected alone.
        QTest::newRow("another rule") << Kind::Constraint << ui::Write::Save << one << QString() << QString();
        QTest::newRow("anything else") << Kind::Other << ui::Write::Delete << one << QString() << QString();
    }
    void plainSentenceNamesTheRecord()
    {
        QFETCH(Kind, kind);
        QFETCH(ui::Write, write);
        QFETCH(QStringList, numbers);
        QFETCH(QString, duplicate);
        QFETCH(QString, lead);
        const store::StoreError refusal("the engine's own words", "5", kind);
        const QString expected = lead.isEmpty() ? "the engine's own words" : lead + "\nthe engine's own words";
        QCOMPARE(ui::refusalMessage(refusal, {"course", numbers, duplicate}, write), expected);

        // Stays empty when writing swallows the error, so the comparison after the catch fails
        // then, as no expected text is empty.
        QString shown;
        try {
            ui::writing({"course", numbers, duplicate}, write, [&] { throw refusal; });
        } catch (const store::StoreError &error) {
            shown = error.description();
            QCOMPARE(error.kind(), kind);
        }
        QCOMPARE(shown, expected);
    }

    // A row named inside a write keeps its own sentence; the write around it adds none.
    void innerNameWins()
    {
        QString shown;
        try {
            // The inner write puts the sentence for 0007 in front; the outer one, which has no
            // number, receives that error and must not add a second sentence.
            ui::writing({"course", {}, {}}, ui::Write::Save, [] {
                ui::writing({"course", {"0007"}, {}}, ui::Write::Save,
                            [] { throw store::StoreError("UNIQUE constraint failed: course.sub_no", "2067", Kind::Duplicate); });
            });
        } catch (const store::StoreError &error) {
            shown = error.description();
        }
        QCOMPARE(shown, QString("The course number 0007 is already used.\nUNIQUE constraint failed: course.sub_no"));
    }

    void otherFailuresPassUntouched()
    {
        // The exception has to come out with its own type, not wrapped in a StoreError.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                                 ui::writing({"course", {"0001"}, {}}, ui::Write::Save, [] { throw std::out_of_range("x"); }));
    }
};

} // namespace

std::unique_ptr<QObject> makeRefusalsTest()
{
    return std::make_unique<RefusalsTest>();
}

#include "tst_refusals.moc"
