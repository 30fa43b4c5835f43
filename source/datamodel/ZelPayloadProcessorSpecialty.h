#pragma once

// The payload processor's readers of specialties, teams and fonts (defined in
// ZelPayloadProcessorSpecialty.cpp).

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "CollaborationTeamInfo.h"
#include "ZELHTTPPayloadSpecialty.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// One specialty object; members missing or not strings give empty texts.
http::ZELHTTPPayloadSpecialty CreatePayloadSpecialtyByJson(const web::json::value& specialty);

// One team object; a "status" that is not a string leaves the status Working.
CollaborationTeamInfo CreateTeamInfoByJson(const web::json::value& team);

// Appends one team per element of the answer's "data" when the answer has no "code" or the
// code 10000. A "code" that is not a number or a "data" that is not an array throws the REST
// SDK's json_exception.
void CreateTeamInfosByJson(const web::json::value& answer,
                           std::vector<CollaborationTeamInfo>& teams);

// 1 for "Paused", 0 for "Working" and for any other text.
int TeamStatusFromString(const std::wstring& status);

// The font list answer: with the code 10000 and an array "data", appends the fonts, sets code
// and msg and gives true; otherwise false with `ack` untouched. Such an answer without a string
// "msg" throws json_exception, `ack` untouched.
bool CreateFontInfoAckByJson(const web::json::value& answer, http::ZELHTTPPayloadFontInfoAck& ack);

// The font URL answer: with the code 10000 and "data"."fileUrlWithSAS", sets only `data` and
// gives true; with the code but no URL, sets code and msg (json_exception without a string
// "msg") and gives false; otherwise false with `ack` untouched.
bool CreateFontUriAckByJson(const web::json::value& answer, http::ZELHTTPPayloadFontUriAck& ack);

}  // namespace ZelPayloadProcessor
}  // namespace zel
