#pragma once

#include "verify.h"

#include <QList>
#include <QString>

namespace store {

struct RestoreResult {
    QList<TableCount> counts;  // what the restored database holds
    QString keptAs;            // where the replaced file was kept, empty when there was none
};

} // namespace store
