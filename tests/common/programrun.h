#pragma once

#include <QHash>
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
// The program runs in the C locale (LANG=C, no LC_ALL, LC_MESSAGES or LANGUAGE), so
// it prints English; `environment` adds to or replaces (an empty value removes) the
// variables the program inherits, a LANG of its own included.
ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QHash<QString, QString> &environment = {});

// Runs the program as runProgram does, its standard error a terminal (a pseudo
// terminal whose output is read into err, line breaks as "\r\n"), for what a
// program tells a person at a terminal only.
ProgramRun runProgramOnTerminal(const QString &program, const QStringList &arguments);
