#pragma once

#include <QFile>
#include <QString>

namespace store {

// A file written beside its target and put in the target's place only when
// complete: an earlier file of that name stays whole until then, and a write that
// fails, is cancelled or is interrupted by SIGINT or SIGTERM leaves no partial
// file behind. The target keeps its permissions; a symbolic link keeps pointing to
// the file it names, which is the one replaced.
class PartialFile {
public:
    // Creates the partial file; throws std::runtime_error ("target: reason").
    explicit PartialFile(const QString &target);
    // Removes the partial file unless committed.
    ~PartialFile();
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    QIODevice &device() { return m_file; }
    // The partial file, for a writer that opens it by name (the engine's copy).
    QString fileName() const { return m_file.fileName(); }
    // Writes the file out to the disk and puts it in the target's place; throws
    // std::runtime_error when that fails (the target then stays as it was).
    void commit();

private:
    [[noreturn]] void fail(const QString &reason) const;

    QString m_target;   // as the caller named it, for messages
    QString m_replaced; // the file that the commit replaces
    QFile m_file;
    int m_slot = -1;    // where the signal handler finds the partial file's name
    bool m_committed = false;
};

} // namespace store
