#include "uitests.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

// One program for the folder: each test class runs in turn over one application.
// A first argument naming a class (e.g. FlexGridTest) runs that class only, with
// the remaining arguments passed on to it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    for (auto makeTest : {makeFlexGridTest, makeGridEditingTest, makeErrorTrapTest, makeEditBoxesTest,
                          makeDialogsTest, makeEditorWindowTest, makeUnitsTest, makeRefusalsTest,
                          makeStudentSearchTest, makeServerLoginTest})
        tests.push_back(makeTest());

    if (argc > 1) {
        for (const auto &test : tests) {
            if (qstrcmp(test->metaObject()->className(), argv[1]) != 0)
                continue;
            argv[1] = argv[0];
            return QTest::qExec(test.get(), argc - 1, argv + 1);
        }
    }
    int failures = 0;
    for (const auto &test : tests)
        failures += QTest::qExec(test.get(), argc, argv);
    return failures == 0 ? 0 : 1;
}
