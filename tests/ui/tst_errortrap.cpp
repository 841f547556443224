#include "errortrap.h"
#include "scripteddialogs.h"
#include "storeerror.h"
#include "uitests.h"

#include <QTest>
#include <functional>
#include <stdexcept>

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

class ErrorTrapTest : public QObject {
    Q_OBJECT

private slots:
    void failureIsShownAndStopsTheHandler_data()
    {
        QTest::addColumn<std::function<void()>>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("store error") << std::function<void()>([] {
            throw store::StoreError("UNIQUE constraint failed: course.sub_no", "2067");
        }) << "UNIQUE constraint failed: course.sub_no";
        QTest::newRow("standard exception")
            << std::function<void()>([] { throw std::out_of_range("Subscript out of range"); })
            << "Subscript out of range";
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << "Unknown error";
        QTest::newRow("empty description")
            << std::function<void()>([] { throw store::StoreError(QString()); }) << "";
    }
    void failureIsShownAndStopsTheHandler()
    {
        QFETCH(std::function<void()>, failure);
        QFETCH(QString, shown);
        ScopedScriptedDialogs dialogs;
        bool before = false;
        bool after = false;

        const bool ok = ui::trap([&] {
            before = true;
            failure();
            after = true;
        });

        QVERIFY(!ok);
        QVERIFY(before);
        QVERIFY(!after);
        QCOMPARE(dialogs->calls.size(), 1);
        const ScriptedDialogs::Call &call = dialogs->calls.first();
        QCOMPARE(call.kind, QString("message"));
        QCOMPARE(call.text, shown);
        QCOMPARE(call.icon, ui::Dialogs::Icon::None);
        QCOMPARE(call.title, QString());
    }

    void successShowsNothing()
    {
        ScopedScriptedDialogs dialogs;
        bool ran = false;
        QVERIFY(ui::trap([&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(dialogs->calls.isEmpty());
    }
};

} // namespace

std::unique_ptr<QObject> makeErrorTrapTest()
{
    return std::make_unique<ErrorTrapTest>();
}

#include "tst_errortrap.moc"
