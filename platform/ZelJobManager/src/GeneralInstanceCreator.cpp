#include "ZelJobManager/GeneralInstanceCreator.h"

#include <map>
#include <mutex>
#include <string>

namespace zel {
namespace {

struct InstanceTable {
    std::mutex mutex;
    // Keyed by the type's name: type_info objects of one type may differ between libraries.
    std::map<std::string, void*> instances;
};

// Never destroyed: libraries clear their entries while the process exits.
InstanceTable& table() {
    static InstanceTable* instance = new InstanceTable();
    return *instance;
}

}  // namespace

GeneralInstanceCreator* GeneralInstanceCreator::Get() {
    static GeneralInstanceCreator* instance = new GeneralInstanceCreator();
    return instance;
}

void* GeneralInstanceCreator::getInstance(const std::type_info& type) {
    InstanceTable& state = table();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.instances.find(type.name());
    return found == state.instances.end() ? nullptr : found->second;
}

void GeneralInstanceCreator::setInstance(const std::type_info& type, void* instance) {
    InstanceTable& state = table();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (instance == nullptr) {
        state.instances.erase(type.name());
    } else {
        state.instances[type.name()] = instance;
    }
}

}  // namespace zel
