#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// A failed store operation. description() is the engine's own text, without any
// wording the driver adds, or the store's, shown to the user as it stands.
class StoreError : public std::runtime_error {
public:
    // What went wrong, whatever the engine, so a window can lead with a plain
    // sentence for the refusals a clerk meets (a number already used, a lock).
    enum class Kind {
        Other,
        Duplicate,    // a unique key already holds the value
        Constraint,   // another rule of the schema (width, required, reference)
        Locked,       // another connection holds the lock past the wait
        ReadOnly,     // the database or its file refuses writes
        DiskFull,
        NotADatabase, // the file is no database, or lacks a table or column
        PasswordNeeded, // the server asks for a password none of libpq's sources gave
        ConnectionLost, // the server went away or cannot be reached
    };

    explicit StoreError(const QString &description, const QString &nativeCode = QString(),
                        Kind kind = Kind::Other);
    const QString &description() const { return m_description; }
    // The engine's error code, empty for the store's own errors.
    const QString &nativeCode() const { return m_nativeCode; }
    Kind kind() const { return m_kind; }

private:
    QString m_description;
    QString m_nativeCode;
    Kind m_kind;
};

} // namespace store
