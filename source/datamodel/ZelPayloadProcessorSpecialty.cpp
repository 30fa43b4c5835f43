#include <limits>
#include <map>
#include <utility>

#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

// Whether a team answer's "code" lets its teams be read: an answer without "code" does; one
// whose "code" is not a number throws the REST SDK's json_exception.
bool TeamAnswerCodeAccepted(const web::json::value& answer) {
    const auto* code = FindField(answer, ZSTR("code"));
    if (code == nullptr) {
        return true;
    }
    return NumberReadAsIntegerIs(*code, kAckSuccessCode);
}

http::ZELHTTPPayloadFontInfo CreateFontInfoByJson(const web::json::value& font) {
    http::ZELHTTPPayloadFontInfo info;
    info.id = GetStringField(font, ZSTR("id"));
    info.name = GetStringField(font, ZSTR("name"));
    info.fileType = GetStringField(font, ZSTR("fileType"));
    info.projectId = GetStringField(font, ZSTR("projectId"));
    info.fontFrom = GetStringField(font, ZSTR("fontFrom"));
    info.uploader = GetStringField(font, ZSTR("uploader"));
    info.createTime = GetStringField(font, ZSTR("createTime"));
    info.resourceBytes = GetStringField(font, ZSTR("resourceBytes"));
    return info;
}

}  // namespace

bool HasAckSuccessCode(const web::json::value& answer) {
    const auto* code = FindInt32Field(answer, ZSTR("code"));
    return code != nullptr && code->as_number().to_int32() == kAckSuccessCode;
}

bool NumberReadAsIntegerIs(const web::json::value& value, int expected) {
    const auto& number = value.as_number();
    if (number.is_integral()) {
        return number.is_int32() && number.to_int32() == expected;
    }
    // Only a double within the range of int may be cut to one.
    const double real = value.as_double();
    return real > std::numeric_limits<int>::min() - 1.0 &&
           real < std::numeric_limits<int>::max() + 1.0 && static_cast<int>(real) == expected;
}

std::wstring RequiredStringField(const web::json::value& object, const utility::string_t& name) {
    return fromStringT(object.at(name).as_string());
}

http::ZELHTTPPayloadSpecialty CreatePayloadSpecialtyByJson(const web::json::value& specialty) {
    http::ZELHTTPPayloadSpecialty result;
    result.id = GetStringField(specialty, ZSTR("id"));
    result.name = GetStringField(specialty, ZSTR("name"));
    result.projectId = GetStringField(specialty, ZSTR("projectId"));
    result.type = GetStringField(specialty, ZSTR("type"));
    result.description = GetStringField(specialty, ZSTR("description"));
    return result;
}

CollaborationTeamInfo CreateTeamInfoByJson(const web::json::value& team) {
    CollaborationTeamInfo result;
    result.id = GetStringField(team, ZSTR("id"));
    result.projectId = GetStringField(team, ZSTR("projectId"));
    result.linkedFolderId = GetStringField(team, ZSTR("linkedFolderId"));
    result.name = GetStringField(team, ZSTR("name"));
    if (const auto* status = FindField(team, ZSTR("status")); status && status->is_string()) {
        result.status = TeamStatusFromString(fromStringT(status->as_string()));
    }
    result.description = GetStringField(team, ZSTR("description"));
    return result;
}

void CreateTeamInfosByJson(const web::json::value& answer,
                           std::vector<CollaborationTeamInfo>& teams) {
    if (!TeamAnswerCodeAccepted(answer)) {
        return;
    }
    const auto* data = FindField(answer, ZSTR("data"));
    if (data == nullptr) {
        return;
    }
    const auto& elements = data->as_array();
    teams.reserve(teams.size() + elements.size());
    for (const auto& element : elements) {
        teams.push_back(CreateTeamInfoByJson(element));
    }
}

int TeamStatusFromString(const std::wstring& status) {
    static const std::map<std::wstring, TeamStatus> kStatuses = {{L"Paused", TeamStatus::Paused},
                                                                 {L"Working", TeamStatus::Working}};
    const auto found = kStatuses.find(status);
    return static_cast<int>(found == kStatuses.end() ? TeamStatus::Working : found->second);
}

bool CreateFontInfoAckByJson(const web::json::value& answer, http::ZELHTTPPayloadFontInfoAck& ack) {
    const auto* data = FindField(answer, ZSTR("data"));
    if (!HasAckSuccessCode(answer) || data == nullptr || !data->is_array()) {
        return false;
    }
    std::vector<http::ZELHTTPPayloadFontInfo> fonts;
    AppendArray(*data, fonts, CreateFontInfoByJson);
    // Read before anything is written, so an answer without a message leaves `ack` whole.
    auto msg = RequiredStringField(answer, ZSTR("msg"));
    ack.data.insert(ack.data.end(), std::make_move_iterator(fonts.begin()),
                    std::make_move_iterator(fonts.end()));
    ack.code = kAckSuccessCode;
    ack.msg = std::move(msg);
    return true;
}

bool CreateFontUriAckByJson(const web::json::value& answer, http::ZELHTTPPayloadFontUriAck& ack) {
    if (!HasAckSuccessCode(answer)) {
        return false;
    }
    const auto* data = FindField(answer, ZSTR("data"));
    const auto* url = data != nullptr ? FindField(*data, ZSTR("fileUrlWithSAS")) : nullptr;
    if (url != nullptr && url->is_string()) {
        ack.data = fromStringT(url->as_string());
        return true;
    }
    ack.msg = RequiredStringField(answer, ZSTR("msg"));
    ack.code = kAckSuccessCode;
    return false;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
