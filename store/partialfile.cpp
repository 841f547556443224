#include "partialfile.h"

#include "freename.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// The partial files being written, for the signal handler: fixed storage and
// lock-free flags, which is all a handler may touch. A write beyond the last slot
// still works, only without the clean-up on a signal.
struct Slot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> armed{false};
    char path[PATH_MAX] = {};
};
std::array<Slot, 8> partialFiles;
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};
std::array<struct sigaction, kSignals.size()> previousActions;

extern "C" void removePartialFiles(int signal)
{
    for (Slot &slot : partialFiles)
        if (slot.armed.load())
            ::unlink(slot.path);
    // Then the signal does what it did before: as a rule, end the program.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (kSignals[i] == signal)
            ::sigaction(signal, &previousActions[i], nullptr);
    ::raise(signal);
}

void installHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], nullptr, &previousActions[i]);
            // A signal the program ignores (a job started in the background) stays ignored.
            if (previousActions[i].sa_handler == SIG_IGN)
                continue;
            struct sigaction action = {};
            action.sa_handler = removePartialFiles;
            sigemptyset(&action.sa_mask);
            ::sigaction(kSignals[i], &action, nullptr);
        }
    });
}

int arm(const QByteArray &path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    installHandlers();
    for (std::size_t i = 0; i < partialFiles.size(); ++i) {
        bool expected = false;
        if (partialFiles[i].claimed.compare_exchange_strong(expected, true)) {
            std::memcpy(partialFiles[i].path, path.constData(), std::size_t(path.size()) + 1);
            partialFiles[i].armed.store(true);
            return int(i);
        }
    }
    return -1;
}

void disarm(int slot)
{
    if (slot < 0)
        return;
    partialFiles[std::size_t(slot)].armed.store(false);
    partialFiles[std::size_t(slot)].claimed.store(false);
}

// A device, FIFO or socket: what is written goes into it, as with a shell's
// redirection; putting a file in its place would take it away.
bool isSpecialFile(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)
           && !S_ISDIR(status.st_mode);
}

// rename(2) that fails with EEXIST where something has the name already.
int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot: the file's second name made, its first removed.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

} // namespace

PartialFile::PartialFile(const QString &target, Placing placing)
    : m_target(target), m_replaced(target), m_placing(placing)
{
    const QFileInfo info(target);
    if (placing == Placing::Replace && info.isSymLink())
        m_replaced = info.symLinkTarget();
    if (placing == Placing::Replace && isSpecialFile(m_replaced)) {
        m_direct = true;
        m_file.setFileName(m_replaced);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
            fail(m_file.errorString());
        return;
    }
    const QFileInfo replaced(m_replaced);
    openBeside(replaced.absolutePath(), replaced.fileName());
    m_slot = arm(QFile::encodeName(m_file.fileName()));
    if (placing == Placing::Replace && replaced.exists())
        m_file.setPermissions(replaced.permissions());
}

// Hidden, and unique among writers of the same file; O_EXCL, so never through a
// link planted at its name.
void PartialFile::openBeside(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    for (int attempt = 0; attempt < 16 && !m_file.isOpen(); ++attempt) {
        m_file.setFileName(dir.filePath(QStringLiteral(".%1.%2.part")
                                            .arg(name)
                                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && !m_file.exists())
            break;
    }
    if (!m_file.isOpen())
        fail(m_file.errorString());
}

PartialFile::~PartialFile()
{
    if (m_committed || m_direct)
        return;
    m_file.close();
    m_file.remove();
    disarm(m_slot);
}

QString PartialFile::commit()
{
    // An earlier write's failure first: a successful close forgets it.
    if (m_file.error() != QFileDevice::NoError || !m_file.flush())
        fail(m_file.errorString());
    // A device or FIFO has no disk to write out to.
    if (!m_direct && ::fsync(m_file.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    const QString placed = m_direct ? m_target : place();
    m_committed = true;
    disarm(m_slot);
    return placed;
}

QString PartialFile::place() const
{
    if (m_placing == Placing::Keep)
        return makeUnderFreeName(m_target, [this](const QString &name) { return renameNoReplace(m_file.fileName(), name); });
    if (::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_replaced).constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    return m_target;
}

void PartialFile::fail(const QString &reason) const
{
    throw PartialFileError(m_target, reason);
}

PartialFileError::PartialFileError(const QString &target, const QString &reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(target, reason).toStdString()), m_reason(reason)
{
}

} // namespace store
