#pragma once

#include <QString>
#include <QStringList>

// What a program the tests ran did: its exit code (-1 when it did not finish
// within two minutes or crashed) and what it printed on its two outputs.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with the arguments and waits for it to end.
ProgramRun runProgram(const QString &program, const QStringList &arguments);
