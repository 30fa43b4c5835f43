#pragma once

#include <string>

namespace zel {

// A dataset as the host sees it.
struct DatasetInfo {
    std::string id;                 // UTF-8
    std::string modelingDatasetId;  // UTF-8
    std::wstring name;
    int type = 0;  // resource category: 2 standard kinds, 1 non-standard kinds, 0 unrecognised
    std::wstring description;
    std::wstring ownerId;
    std::wstring specialtyId;
    std::wstring teamId;
    std::wstring projectId;
};

}  // namespace zel
