#include "partialfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <stdexcept>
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

} // namespace

PartialFile::PartialFile(const QString &target) : m_target(target), m_replaced(target)
{
    const QFileInfo info(target);
    if (info.isSymLink())
        m_replaced = info.symLinkTarget();
    const QFileInfo replaced(m_replaced);
    // Hidden, and unique among writers of the same file.
    for (int attempt = 0; attempt < 16 && !m_file.isOpen(); ++attempt) {
        m_file.setFileName(replaced.dir().filePath(QStringLiteral(".%1.%2.part")
                                                       .arg(replaced.fileName())
                                                       .arg(QRandomGenerator::global()->generate(), 8, 16,
                                                            QLatin1Char('0'))));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !m_file.exists())
            break;
    }
    if (!m_file.isOpen())
        fail(m_file.errorString());
    m_slot = arm(QFile::encodeName(m_file.fileName()));
    if (replaced.exists())
        m_file.setPermissions(replaced.permissions());
}

PartialFile::~PartialFile()
{
    if (m_committed)
        return;
    m_file.close();
    m_file.remove();
    disarm(m_slot);
}

void PartialFile::commit()
{
    if (!m_file.flush())
        fail(m_file.errorString());
    if (::fsync(m_file.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    if (::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_replaced).constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_committed = true;
    disarm(m_slot);
}

void PartialFile::fail(const QString &reason) const
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(m_target, reason).toStdString());
}

} // namespace store
