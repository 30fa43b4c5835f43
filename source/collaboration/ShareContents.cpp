/*
 * Holds the id, name and version numbers of one shared item as copies, readable through getters
 * that return references into the object.
 */
#include "ShareContents.h"

namespace zel {

ShareContents::ShareContents(const std::wstring& id, const std::wstring& name,
                             const std::vector<int>& versions)
    : id(id), name(name), versions(versions) {}

ShareContents::ShareContents(const ShareContents& other) = default;
ShareContents& ShareContents::operator=(const ShareContents& other) = default;
ShareContents::~ShareContents() = default;

const std::wstring& ShareContents::getId() const {
    return id;
}

const std::wstring& ShareContents::getName() const {
    return name;
}

// Copy the vector if it must outlive this object.
const std::vector<int>& ShareContents::getVersions() const {
    return versions;
}

}  // namespace zel
