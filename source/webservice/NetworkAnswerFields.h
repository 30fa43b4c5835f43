#pragma once

// Members of the answers that the team, specialty and project-template operations read alike.
// Their success mark is the "code" member read as an integer: unlike HasSuccessMark, a "code"
// that is not a number is not a plain refusal, reading it throws the REST SDK's json_exception,
// which the caller's retry wrapper or API frame reports.

#include <cpprest/json.h>

#include <optional>
#include <string>

#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

// True when `body` is an object whose "code" reads as the integer `mark` (a fraction cut
// toward zero); false when "code" is missing or another number.
inline bool HasNumericSuccessMark(const web::json::value& body, int mark) {
    if (!body.is_object() || !body.has_field(ZSTR("code"))) {
        return false;
    }
    return ZelPayloadProcessor::NumberReadAsIntegerIs(body.at(ZSTR("code")), mark);
}

// The string "id" of the answer's "data" object: the id of what a creation made.
inline std::optional<std::wstring> NewIdInData(const web::json::value& body) {
    const auto* data = ZelPayloadProcessor::FindField(body, ZSTR("data"));
    const auto* id = data != nullptr ? ZelPayloadProcessor::FindField(*data, ZSTR("id")) : nullptr;
    if (id == nullptr || !id->is_string()) {
        return std::nullopt;
    }
    return fromStringT(id->as_string());
}

}  // namespace ZelWebService
}  // namespace zel
