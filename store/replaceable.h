#pragma once

#include <memory>
#include <utility>

namespace store {

// A service the program reaches through one instance, which a test replaces with a
// scripted one: Default is what the program uses until something else is installed.
// Not for use by two threads at once.
template <class Service, class Default = Service>
class Replaceable {
public:
    // The service in use.
    static Service &instance() { return *installed(); }

    // Installs `service` and returns the one it replaces; nullptr restores a Default.
    static std::unique_ptr<Service> install(std::unique_ptr<Service> service)
    {
        std::unique_ptr<Service> previous = std::move(installed());
        installed() = service ? std::move(service) : std::make_unique<Default>();
        return previous;
    }

    // Installs a replacement for its own lifetime, then puts the previous service back.
    template <class Replacement = Service>
    class Override {
    public:
        explicit Override(std::unique_ptr<Replacement> replacement = std::make_unique<Replacement>())
            : m_replacement(replacement.get()), m_previous(install(std::move(replacement)))
        {
        }
        ~Override() { install(std::move(m_previous)); }
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

        Replacement *operator->() const { return m_replacement; }
        Replacement &operator*() const { return *m_replacement; }

    private:
        Replacement *m_replacement;
        std::unique_ptr<Service> m_previous;
    };

private:
    static std::unique_ptr<Service> &installed()
    {
        static std::unique_ptr<Service> service = std::make_unique<Default>();
        return service;
    }
};

} // namespace store
