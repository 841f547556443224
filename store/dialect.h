#pragma once

#include "storeerror.h"

#include <QString>
#include <QStringList>

namespace store {

// What differs between engines lives here, so another backend can follow through
// the same code: the driver, its connect options, the per-connection settings, the
// statement that starts a write transaction and how a list of row identities is
// bound as one value.
struct Dialect {
    QString driver;
    QString (*connectOptions)(bool readOnly);
    QStringList (*setup)(bool exclusive);
    QString beginWrite;
    // A condition true when the identity `column` (%1) is in the comma-separated list bound to `?`.
    QString identityInList;
    // The kind of failure an engine error code stands for.
    StoreError::Kind (*classify)(const QString &nativeCode);
};

// The embedded engine every database file uses.
const Dialect &sqliteDialect();

} // namespace store
