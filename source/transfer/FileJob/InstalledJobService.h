#pragma once

// An upload job reaches what it runs one way: an interface of its kind, derived from
// InstalledJobService<Interface> and installed by the manager that serves that kind while the
// library loads, so jobs rebuilt when the job manager starts find it. A job that finds none
// installed fails as one without its manager.

#include <memory>
#include <mutex>
#include <utility>

namespace zel {

template <typename Service>
class InstalledJobService {
public:
    // The installed service; empty when none is installed.
    static std::shared_ptr<Service> Get() {
        Slot& slot = Installed();
        std::lock_guard<std::mutex> lock(slot.mutex);
        return slot.service;
    }

    // Empty uninstalls.
    static void Install(std::shared_ptr<Service> service) {
        Slot& slot = Installed();
        std::lock_guard<std::mutex> lock(slot.mutex);
        slot.service = std::move(service);
    }

protected:
    InstalledJobService() = default;
    ~InstalledJobService() = default;

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<Service> service;
    };

    static Slot& Installed() {
        static Slot slot;
        return slot;
    }
};

}  // namespace zel
