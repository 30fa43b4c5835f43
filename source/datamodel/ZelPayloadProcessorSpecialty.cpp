/*
 * Reads fonts, specialties and collaboration teams from JSON. Single records are filled from
 * tables of members, while the readers of whole answers look at "code" first and take "data" only
 * if it is accepted. Fonts need the success code; a team list is also read when the answer has no
 * "code" at all. The list readers append to what the caller passes in, and they do whatever can
 * throw on the answer's outer members before touching it.
 */
#include <limits>
#include <map>
#include <utility>

#include "ZelNetwork/ZelWebService.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "datamodel/ZelPayloadProcessorSpecialty.h"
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
    // A code sent as a double is accepted too, if it cuts to kAckSuccessCode.
    return NumberReadAsIntegerIs(*code, kAckSuccessCode);
}

using http::ZELHTTPPayloadFontInfo;
using http::ZELHTTPPayloadSpecialty;

// "resourceBytes" is read as text like the others, so a JSON number there is not converted.
const Member<ZELHTTPPayloadFontInfo> kFontMembers[] = {
    {ZSTR("id"), AsText<&ZELHTTPPayloadFontInfo::id>},
    {ZSTR("name"), AsText<&ZELHTTPPayloadFontInfo::name>},
    {ZSTR("fileType"), AsText<&ZELHTTPPayloadFontInfo::fileType>},
    {ZSTR("projectId"), AsText<&ZELHTTPPayloadFontInfo::projectId>},
    {ZSTR("fontFrom"), AsText<&ZELHTTPPayloadFontInfo::fontFrom>},
    {ZSTR("uploader"), AsText<&ZELHTTPPayloadFontInfo::uploader>},
    {ZSTR("createTime"), AsText<&ZELHTTPPayloadFontInfo::createTime>},
    {ZSTR("resourceBytes"), AsText<&ZELHTTPPayloadFontInfo::resourceBytes>},
};

const Member<ZELHTTPPayloadSpecialty> kSpecialtyMembers[] = {
    {ZSTR("id"), AsText<&ZELHTTPPayloadSpecialty::id>},
    {ZSTR("name"), AsText<&ZELHTTPPayloadSpecialty::name>},
    {ZSTR("projectId"), AsText<&ZELHTTPPayloadSpecialty::projectId>},
    {ZSTR("type"), AsText<&ZELHTTPPayloadSpecialty::type>},
    {ZSTR("description"), AsText<&ZELHTTPPayloadSpecialty::description>},
};

// A string status; any other value keeps Working.
void ReadTeamStatus(const web::json::value* member, CollaborationTeamInfo& team) {
    if (member != nullptr && member->is_string()) {
        team.status = TeamStatusFromString(fromStringT(member->as_string()));
    }
}

// "status" has its own reader because the record keeps it as a number, translated from the text by
// TeamStatusFromString.
const Member<CollaborationTeamInfo> kTeamMembers[] = {
    {ZSTR("id"), AsText<&CollaborationTeamInfo::id>},
    {ZSTR("projectId"), AsText<&CollaborationTeamInfo::projectId>},
    {ZSTR("linkedFolderId"), AsText<&CollaborationTeamInfo::linkedFolderId>},
    {ZSTR("name"), AsText<&CollaborationTeamInfo::name>},
    {ZSTR("status"), ReadTeamStatus},
    {ZSTR("description"), AsText<&CollaborationTeamInfo::description>},
};

ZELHTTPPayloadFontInfo CreateFontInfoByJson(const web::json::value& font) {
    return RecordByMembers<ZELHTTPPayloadFontInfo>(font, kFontMembers);
}

}  // namespace

bool HasAckSuccessCode(const web::json::value& answer) {
    // Used by the two font readers. The team list goes through TeamAnswerCodeAccepted instead.
    return ZelWebService::HasSuccessMark(answer, kAckSuccessCode);
}

bool NumberReadAsIntegerIs(const web::json::value& value, int expected) {
    // as_number() throws for a value that is not a number, so callers must expect an exception as
    // well as false.
    const auto& number = value.as_number();
    if (number.is_integral()) {
        // The range test comes before the conversion because to_int32() would cut a wider number:
        // 4294967297 would turn into 1 and could match by accident.
        return number.is_int32() && number.to_int32() == expected;
    }
    // Only a double within the range of int may be cut to one.
    const double real = value.as_double();
    // Converting a double outside the range of int is undefined, so both bounds are tested first,
    // and adding 1.0 keeps that arithmetic in double. The bounds are exclusive: 2147483647.9
    // passes and cuts to 2147483647, while 2147483648.0 fails. Cutting goes towards zero, so 200.7
    // matches 200. NaN fails the comparisons and gives false.
    return real > std::numeric_limits<int>::min() - 1.0 &&
           real < std::numeric_limits<int>::max() + 1.0 && static_cast<int>(real) == expected;
}

std::wstring RequiredStringField(const web::json::value& object, const utility::string_t& name) {
    // Throws the REST SDK's json_exception both when the member is missing and when it is not a
    // string, unlike the table readers.
    return fromStringT(object.at(name).as_string());
}

http::ZELHTTPPayloadSpecialty CreatePayloadSpecialtyByJson(const web::json::value& specialty) {
    return RecordByMembers<ZELHTTPPayloadSpecialty>(specialty, kSpecialtyMembers);
}

CollaborationTeamInfo CreateTeamInfoByJson(const web::json::value& team) {
    return RecordByMembers<CollaborationTeamInfo>(team, kTeamMembers);
}

void CreateTeamInfosByJson(const web::json::value& answer,
                           std::vector<CollaborationTeamInfo>& teams) {
    // A refused code leaves `teams` as it was, and the caller gets no other sign of it.
    if (!TeamAnswerCodeAccepted(answer)) {
        return;
    }
    const auto* data = FindField(answer, ZSTR("data"));
    if (data == nullptr) {
        return;
    }
    // Throws if "data" is no array, and does so before `teams` is changed.
    const auto& elements = data->as_array();
    // The teams already in the list stay, so the room asked for is the sum: 3 present and 2 in the
    // answer reserve 5.
    teams.reserve(teams.size() + elements.size());
    for (const auto& element : elements) {
        teams.push_back(CreateTeamInfoByJson(element));
    }
}

int TeamStatusFromString(const std::wstring& status) {
    // Built once, on the first call. Keys match exactly, so "paused" in lower case is not found
    // and falls back to Working, like any unknown text.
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
    // Appends to the fonts already in `ack`, while code and message below are overwritten. Passing
    // the same `ack` for a second answer therefore collects both lists.
    ack.data.insert(ack.data.end(), std::make_move_iterator(fonts.begin()),
                    std::make_move_iterator(fonts.end()));
    ack.code = kAckSuccessCode;
    ack.msg = std::move(msg);
    return true;
}

bool CreateFontUriAckByJson(const web::json::value& answer, http::ZELHTTPPayloadFontUriAck& ack) {
    // False has two forms: here `ack` is untouched, while a success answer without a string URL
    // fills in message and code further down.
    if (!HasAckSuccessCode(answer)) {
        return false;
    }
    const auto* data = FindField(answer, ZSTR("data"));
    const auto* url = data != nullptr ? FindField(*data, ZSTR("fileUrlWithSAS")) : nullptr;
    if (url != nullptr && url->is_string()) {
        // On success only `data` is written; code and message keep what the caller had in them.
        ack.data = fromStringT(url->as_string());
        return true;
    }
    // The message is read before the code is set, so if it is missing the exception leaves `ack`
    // unchanged.
    ack.msg = RequiredStringField(answer, ZSTR("msg"));
    ack.code = kAckSuccessCode;
    return false;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
