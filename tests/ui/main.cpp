#include "uitests.h"

#include <QApplication>
#include <QTest>
#include <memory>

// One program for the folder: each test class runs in turn over one application.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (auto makeTest : {makeFlexGridTest, makeGridEditingTest, makeErrorTrapTest, makeEditBoxesTest,
                          makeDialogsTest, makeEditorWindowTest, makeUnitsTest}) {
        std::unique_ptr<QObject> test = makeTest();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
