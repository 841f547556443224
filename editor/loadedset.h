#pragma once

#include <QString>
#include <memory>

namespace store {
class Recordset;
}

namespace ui {

// A record set that one editor's load opens and only that editor reads. Until the
// load opened it (no database, a load that stopped early) or once the database
// closed under it, a command reaching for it fails through the error trap with
// `notLoaded`, telling the user, instead of acting on nothing.
class LoadedSet {
public:
    explicit LoadedSet(QString notLoaded) : m_notLoaded(std::move(notLoaded)) {}

    // The set; throws StoreError(notLoaded) when there is none.
    store::Recordset &operator*() const;
    store::Recordset *operator->() const { return &**this; }
    explicit operator bool() const { return m_set != nullptr; }
    // The set shared, or null: for a reader that watches it outside the editor.
    const std::shared_ptr<store::Recordset> &shared() const { return m_set; }

    LoadedSet &operator=(std::shared_ptr<store::Recordset> set)
    {
        m_set = std::move(set);
        return *this;
    }
    void reset() { m_set.reset(); }

private:
    QString m_notLoaded;
    std::shared_ptr<store::Recordset> m_set;
};

} // namespace ui
