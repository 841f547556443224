#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// The process's umask, set for the scope (children started meanwhile inherit it).
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_previous;
};

// The permission bits of what is at `path` itself (a link is not followed), -1 when
// nothing is there.
inline int permissionBits(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// The file type of what is at `path` itself (S_IFIFO, S_IFREG, …), 0 when nothing is there.
inline mode_t fileType(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}
