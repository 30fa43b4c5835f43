#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// Who asks which resources it may reach.
enum class ZELSubjectType : int32_t {
    Team = 0,      // "Team"
    Personal = 1,  // "Personal"
    Role = 2,      // "Role"
};

// The kind of resource asked for.
enum class ZELResourceType : int32_t {
    Folder = 0,   // "Folder"
    DataSet = 1,  // "DataSet"
    Version = 2,  // "Version"
    Project = 3,  // "Project"
};

namespace http {

// One share record a team has received.
struct ZELHTTPShareRecord {
    std::wstring id;
    std::wstring shareId;
    std::wstring consumedId;  // the receiving team
    std::wstring name;
    std::wstring status;  // "Temporary", "Shared" or "Consumed"
};

// One dataset a share hands over, with its shared version numbers.
struct ZELHTTPShareContent {
    std::wstring id;
    std::wstring name;
    std::vector<int> versions;
};

}  // namespace http
}  // namespace zel
