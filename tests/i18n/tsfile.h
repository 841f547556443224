#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a Qt Linguist .ts file, as the tests read it.
struct TsMessage {
    QString context;
    QString source;
    bool numerus = false;
    QString type;              // "unfinished", "vanished", "obsolete" or empty
    QStringList translations;  // one, or one per plural form
};

// The entries of the .ts file at `path`; `error` says why it could not be read.
QList<TsMessage> readTs(const QString &path, QString *error);
