#include "benchsupport.h"

#include "demodata.h"

#include <QByteArray>
#include <QFile>

namespace bench {

const QString &benchDatabase()
{
    static const QString path = [] {
        tools::DemoOptions options;
        options.students = 100000;
        options.courses = 2000;
        options.registrations = 100000;
        options.seed = 1;
        tools::ensureDemoDatabase(QStringLiteral(SCHOOL_BENCH_DB), options);
        return QStringLiteral(SCHOOL_BENCH_DB);
    }();
    return path;
}

double statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble();
    return -1;
}

} // namespace bench
