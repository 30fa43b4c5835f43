#pragma once

// The map from job type id to factory that the job manager rebuilds stored jobs with. The
// libraries that define jobs publish one through GeneralInstanceCreator under
// typeid(LocalDbJobEntity); the manager reads it when it starts.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ZelJobManager/LocalDbJobEntity.h"

namespace zel {

using JobTypeFactoryMap = std::map<std::string, std::function<std::shared_ptr<LocalDbJobEntity>()>>;

}  // namespace zel
