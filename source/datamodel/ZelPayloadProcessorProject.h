#pragma once

// The payload processor's readers of projects (defined in ZelPayloadProcessorProject.cpp).

#include <cpprest/json.h>

#include <vector>

#include "ZELHTTPPayloadProject.h"
#include "datamodel/EnumTexts.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// Texts of the grid type numbers 0 and 1.
inline constexpr const utility::char_t* GridTypeNames[] = {_XPLATSTR("TYPE_ONE"),
                                                           _XPLATSTR("TYPE_TWO")};

// One project object; missing or mistyped members give empty texts, status and gridType -1,
// size 0 and no standard properties.
http::ZELHTTPPayloadProject CreatePayloadProjectByJson(const web::json::value& project);

// Replaces `projects` when `value` is a non-empty array of projects; otherwise leaves it.
void CreatePayloadProjectsByJson(const web::json::value& value,
                                 std::vector<http::ZELHTTPPayloadProject>& projects);

// The resource limit from the whole answer body {"data": {"projectNumber", "spaceSize"}};
// false (with a log line where the body lacks a member) when it cannot be read.
bool CreateResourceLimitByJson(const web::json::value& body,
                               http::ZELHTTPPayloadResourceLimit& limit);

}  // namespace ZelPayloadProcessor
}  // namespace zel
