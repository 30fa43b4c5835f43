#include "transfer/FileJob/JobTypeRegistry.h"

#include <typeinfo>

#include "ZelJobManager/GeneralInstanceCreator.h"

namespace zel {
namespace {

// This library's map. When it goes (the library is unloaded) it takes its entry out of the
// shared table, so nobody finds factories whose code is gone.
struct OwnRegistry {
    JobTypeFactoryMap factories;

    OwnRegistry() {
        GeneralInstanceCreator::Get()->setInstance(typeid(LocalDbJobEntity), &factories);
    }
    ~OwnRegistry() {
        GeneralInstanceCreator* creator = GeneralInstanceCreator::Get();
        if (creator->getInstance(typeid(LocalDbJobEntity)) == &factories) {
            creator->setInstance(typeid(LocalDbJobEntity), nullptr);
        }
    }
};

}  // namespace

const std::string& UploadFileJobTypeId() {
    static const std::string id = "E6FDB37F - 39D1 - 4BDD - A8E6 - 59E881C78190";
    return id;
}

const std::string& UploadModuleJobTypeId() {
    static const std::string id = "0F9C4B72 - B885 - BCD8 - 7F1F - 7BE3E9D17403";
    return id;
}

JobTypeFactoryMap& JobTypeRegistry::Instance() {
    void* shared = GeneralInstanceCreator::Get()->getInstance(typeid(LocalDbJobEntity));
    if (shared != nullptr) {
        return *static_cast<JobTypeFactoryMap*>(shared);
    }
    static OwnRegistry own;
    return own.factories;
}

bool JobTypeRegistry::Register(JobTypeFactoryMap& registry, const std::string& typeId,
                               Factory factory) {
    return registry.emplace(typeId, std::move(factory)).second;
}

JobTypeRegistration::JobTypeRegistration(void (*registerJobType)()) {
    registerJobType();
}

}  // namespace zel
