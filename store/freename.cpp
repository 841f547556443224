/*
 * Tries numbered names in order through one shared loop; the look-ahead variant passes it a
 * callback that only checks, so its answer holds just for that moment.
 */
#include "freename.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace store {

namespace {

QString numberedName(const QString &base, int number)
{
    // Number 0 is the bare base, so "a.db" yields a.db, a.db.1, a.db.2.
    return number == 0 ? base : QStringLiteral("%1.%2").arg(base).arg(number);
}

} // namespace

QString makeUnderFreeName(const QString &base, const std::function<int(const QString &name)> &make)
{
    for (int number = 0;; ++number) {
        const QString name = numberedName(base, number);
        const int error = make(name);
        if (error == 0)
            return name;
        // Only EEXIST moves on to the next number: the loop has no upper bound, so an error that
        // recurs under each name must end it here.
        if (error != EEXIST)
            throw std::runtime_error(
                QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(std::strerror(error))).toStdString());
    }
}

QString firstFreeName(const QString &base)
{
    return makeUnderFreeName(base, [](const QString &name) {
        struct stat status {};
        // lstat: a link to nowhere is no free name either.
        return ::lstat(QFile::encodeName(name).constData(), &status) == 0 ? EEXIST : 0;
    });
}

} // namespace store
