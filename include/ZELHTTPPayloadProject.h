#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// One standard property of a project as the service sends it.
struct ZELSDK_API ZELProjectStandardProperty {
    std::string propertyId;  // UTF-8
    std::string valueType;   // UTF-8, the type name as the service writes it
    std::wstring value;      // the value as text

    ZELProjectStandardProperty();
    ZELProjectStandardProperty(const ZELProjectStandardProperty& other);
    ZELProjectStandardProperty(ZELProjectStandardProperty&& other) noexcept;
    ZELProjectStandardProperty& operator=(const ZELProjectStandardProperty& other);
    ZELProjectStandardProperty& operator=(ZELProjectStandardProperty&& other) noexcept;
    ~ZELProjectStandardProperty();
};

// One project as the service sends it; also the input of project creation.
struct ZELSDK_API ZELHTTPPayloadProject {
    std::wstring creationTime;
    std::wstring description;
    std::wstring id;
    std::wstring name;
    std::wstring owner;
    int status = -1;          // 0 "Ongoing", 1 "Suspended", 2 "Completed", -1 any other
    std::wstring templateId;  // set by the caller of project creation only
    int gridType = -1;        // 0 "TYPE_ONE", 1 "TYPE_TWO", -1 any other
    std::vector<ZELProjectStandardProperty> standardProperties;
    int64_t size = 0;

    ZELHTTPPayloadProject();
    ZELHTTPPayloadProject(const ZELHTTPPayloadProject& other);
    ZELHTTPPayloadProject(ZELHTTPPayloadProject&& other) noexcept;
    ZELHTTPPayloadProject& operator=(const ZELHTTPPayloadProject& other);
    ZELHTTPPayloadProject& operator=(ZELHTTPPayloadProject&& other) noexcept;
    ~ZELHTTPPayloadProject();
};

// The account's resource limit.
struct ZELSDK_API ZELHTTPPayloadResourceLimit {
    int projectNumber = 0;  // projects the account may own
    int spaceSize = 0;      // storage the account may use

    ZELHTTPPayloadResourceLimit();
    ZELHTTPPayloadResourceLimit(const ZELHTTPPayloadResourceLimit& other) = default;
    ZELHTTPPayloadResourceLimit(ZELHTTPPayloadResourceLimit&& other) noexcept = default;
    ZELHTTPPayloadResourceLimit& operator=(const ZELHTTPPayloadResourceLimit& other);
    ZELHTTPPayloadResourceLimit& operator=(ZELHTTPPayloadResourceLimit&& other) noexcept;
};

}  // namespace http
}  // namespace zel
