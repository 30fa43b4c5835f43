// The fonts of a project.

#include <memory>
#include <vector>

#include "project/Project.h"

namespace zel {

bool Project::GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& /*fonts*/,
                              ErrorCode& /*err*/) {
    return false;
}

bool Project::GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& fonts) {
    ErrorCode err;
    return GetProjectFonts(fonts, err);
}

}  // namespace zel
