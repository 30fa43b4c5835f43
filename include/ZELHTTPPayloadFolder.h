#pragma once

#include <string>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// One folder of a project's folder tree as the service sends it.
struct ZELSDK_API ZELHTTPPayloadFolder {
    std::wstring id;
    std::wstring name;
    std::wstring folderType;
    std::wstring parentId;
    std::wstring projectId;
    std::wstring teamId;

    ZELHTTPPayloadFolder();
    ZELHTTPPayloadFolder(const ZELHTTPPayloadFolder& other);
    ZELHTTPPayloadFolder(ZELHTTPPayloadFolder&& other) noexcept;
    ZELHTTPPayloadFolder& operator=(const ZELHTTPPayloadFolder& other);
    ZELHTTPPayloadFolder& operator=(ZELHTTPPayloadFolder&& other) noexcept;
    ~ZELHTTPPayloadFolder();
};

// One dataset as the service sends it; also the request of dataset creation, which sends only
// id, name, ownerId, specialtyId, folderId, teamId and type.
struct ZELHTTPPayloadDataSet {
    std::wstring folderId;
    std::string id;        // UTF-8
    std::string secondId;  // kept for layout; nothing fills or reads it
    std::wstring name;
    std::wstring nameSpace;
    std::wstring schemaDefinition;
    int tipVersion = 0;
    int codeVersion = -1;
    std::wstring type;
    std::wstring specialtyId;
    std::wstring ownerId;
    std::wstring description;
    std::wstring teamId;
    std::wstring projectId;
};

}  // namespace http
}  // namespace zel
