#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// A failed store operation. description() is the engine's own text
// (QSqlError::text()) or the store's, shown to the user as it stands.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &description, const QString &nativeCode = QString());
    const QString &description() const { return m_description; }
    // The engine's error code (QSqlError::nativeErrorCode()), empty for the store's own errors.
    const QString &nativeCode() const { return m_nativeCode; }

private:
    QString m_description;
    QString m_nativeCode;
};

} // namespace store
