#pragma once

#include <QString>

namespace store {

// `sql` with its `?` placeholders numbered as the server reads them ($1, $2, ...),
// those in quoted texts, quoted names and comments left alone; `count` receives
// how many there were.
QString numberPlaceholders(const QString &sql, int *count = nullptr);

} // namespace store
