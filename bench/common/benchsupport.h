#pragma once

#include <QString>

namespace bench {

// The demo database every benchmark measures on: 100,000 students, 2,000 courses,
// 100,000 registrations and about 600,000 selections, made on first use.
const QString &benchDatabase();

// Kilobytes of a /proc/self/status line such as "VmRSS:" or "VmHWM:"; -1 when unknown.
double statusKb(const char *key);

} // namespace bench
