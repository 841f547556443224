#pragma once

#include <QFile>
#include <QString>
#include <stdexcept>

namespace store {

// A partial file's failure: what() is "target: reason".
class PartialFileError : public std::runtime_error {
public:
    PartialFileError(const QString &target, const QString &reason);
    // Without the file's name, for a message that names it already.
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// A file written beside its target and put in the target's place only when
// complete: an earlier file of that name stays whole until then, and a write that
// fails, is cancelled or is interrupted by SIGINT or SIGTERM leaves no partial
// file behind. The target keeps its permissions; a new file is its owner's alone,
// whatever the umask, as every file of ours holds personal data. A symbolic link
// keeps pointing to the file it names, which is the one replaced. A device, FIFO or
// socket is no file to replace: it is written into directly (a socket refuses).
class PartialFile {
public:
    enum class Placing {
        Replace, // the target's place, as above
        Keep,    // the target's name or the first free one after it (freename.h),
                 // replacing nothing and never through a symbolic link
    };

    // Creates the partial file; throws PartialFileError.
    explicit PartialFile(const QString &target, Placing placing = Placing::Replace);
    // Removes the partial file unless committed.
    ~PartialFile();
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    QIODevice &device() { return m_file; }
    // The partial file, for a writer that opens it by name (the engine's copy).
    QString fileName() const { return m_file.fileName(); }
    // Writes the file out to the disk and puts it in place; returns its name (the
    // target's, or the free one it was kept under). Throws PartialFileError, or
    // std::runtime_error naming the free name that could not be made, when that
    // fails (the target then stays as it was).
    QString commit();

private:
    void openBeside(const QString &folder, const QString &name);
    QString place() const;
    [[noreturn]] void fail(const QString &reason) const;

    QString m_target;   // as the caller named it, for messages
    QString m_replaced; // the file that the commit replaces
    Placing m_placing;
    bool m_direct = false; // writing into a device or FIFO, not beside it
    QFile m_file;
    int m_slot = -1;    // where the signal handler finds the partial file's name
    bool m_committed = false;
};

} // namespace store
