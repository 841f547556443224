#pragma once

#include <QObject>
#include <memory>

// The test classes of the ui folder, run one after another by main().
std::unique_ptr<QObject> makeFlexGridTest();
std::unique_ptr<QObject> makeGridEditingTest();
std::unique_ptr<QObject> makeErrorTrapTest();
std::unique_ptr<QObject> makeEditBoxesTest();
std::unique_ptr<QObject> makeDialogsTest();
std::unique_ptr<QObject> makeEditorWindowTest();
std::unique_ptr<QObject> makeUnitsTest();
std::unique_ptr<QObject> makeRefusalsTest();
std::unique_ptr<QObject> makeStudentSearchTest();
std::unique_ptr<QObject> makeServerLoginTest();
