#pragma once

// The payload processor: pure functions that turn the service's JSON answers into the payload
// structs of zel::http and a few public value structs. One section per family below; each
// family's definitions live in ZelPayloadProcessor<Family>.cpp (the field readers in
// ZelPayloadProcessor.cpp). Readers take a member only when its JSON type fits the field and
// otherwise leave the field at the reader's default; they never use the non-const
// operator[], which would insert members into the answer being read.

#include <cpprest/json.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Category.h"
#include "CollaborationTeamInfo.h"
#include "Component.h"
#include "Cutline.h"
#include "DatasetInfo.h"
#include "FileUrlInfo.h"
#include "ISpaceConfig.h"
#include "TeamSharedDatasetInfo.h"
#include "TeamSharedFolderInfo.h"
#include "TemplateInfo.h"
#include "ZELHTTPIssue.h"
#include "ZELHTTPPayloadArchive.h"
#include "ZELHTTPPayloadFolder.h"
#include "ZELHTTPPayloadMessage.h"
#include "ZELHTTPPayloadProject.h"
#include "ZELHTTPPayloadShare.h"
#include "ZELHTTPPayloadSpecialty.h"
#include "ZELHTTPPayloadTemplate.h"
#include "ZELHTTPPayloadVersionMVD.h"
#include "ZELHTTPPermissionInfo.h"
#include "datamodel/EnumTexts.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

// ===== Field readers ========================================================================

// A member name as the readers take it: a literal or a string_t, looked up without a copy.
using FieldName = std::basic_string_view<utility::char_t>;

// The member's value when it is an integral number that fits 32 bits; otherwise -1.
int GetIntegerField(const web::json::value& object, FieldName name);

// The member's text when it is a string; otherwise empty.
std::wstring GetStringField(const web::json::value& object, FieldName name);

// The member's value when it is a boolean; otherwise false.
bool GetBoolField(const web::json::value& object, FieldName name);

// A copy of the member, of whatever type, when the object has it; otherwise null.
web::json::value GetFieldOrNull(const web::json::value& object, FieldName name);

// A string member as UTF-8; an array or object member under one of the names that carry
// embedded JSON ("Properties", "Representations", "Shapes", "mesh", "geometry",
// "standardCodeIndex", "Matrix") as its serialised text; anything else empty.
std::string GetFieldAsUtf8(const web::json::value& object, FieldName name);

// The member of that name when `object` is an object that has it; otherwise null. Used by the
// readers to test a member's type before taking it, with one lookup. With duplicate names it is
// the member the REST SDK's own find gives.
const web::json::value* FindField(const web::json::value& object, FieldName name);

// The members of `value` when it is an object; none for any other value.
const web::json::object& MembersOf(const web::json::value& value);

// What FindField gives for an object with these members.
const web::json::value* FindMember(const web::json::object& members, FieldName name);

// The text of a member found by FindField when it is a string; otherwise empty.
std::wstring StringText(const web::json::value* member);

// The value of a member found by FindField when it is an integral number that fits 32 bits;
// otherwise `whenMissing`.
inline int Int32Or(const web::json::value* member, int whenMissing) {
    return member != nullptr && member->is_integer() && member->as_number().is_int32()
               ? member->as_number().to_int32()
               : whenMissing;
}

// ===== Member tables ========================================================================
// A reader of a record lists the members it takes in one table: each entry names the member
// and the rule that writes it into its field. ReadMembers finds each member once and applies
// the rules in table order, so a later entry may refine what an earlier one wrote. A rule
// writes its field whether or not the member is there: a member that is missing or of another
// type gives the rule's default, unless the rule says it keeps the field.

template <typename Record>
struct Member {
    FieldName key;
    void (*read)(const web::json::value* member, Record& record);
};

// The record type of a pointer to one of its fields.
template <typename Pointer>
struct FieldOwner;
template <typename Record, typename Field>
struct FieldOwner<Field Record::*> {
    using type = Record;
};
template <auto Field>
using RecordOf = typename FieldOwner<decltype(Field)>::type;

// A string as wide text; empty otherwise.
template <auto Field>
void AsText(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = StringText(member);
}

// A string as valid UTF-8; empty otherwise.
template <auto Field>
void AsUtf8(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = member != nullptr && member->is_string() ? fromStringTUtf8(member->as_string())
                                                             : std::string();
}

// An integral number that fits 32 bits; `WhenMissing` otherwise.
template <auto Field, int WhenMissing = -1>
void AsInt32(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = Int32Or(member, WhenMissing);
}

// An integral number that fits 64 bits; 0 otherwise.
template <auto Field>
void AsInt64(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = member != nullptr && member->is_integer() && member->as_number().is_int64()
                        ? member->as_number().to_int64()
                        : 0;
}

// A boolean; false otherwise.
template <auto Field>
void AsBool(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = member != nullptr && member->is_boolean() && member->as_bool();
}

// The index of a string's text among `Names`, compared exactly; -1 when the member is missing,
// not a string or matches no name.
template <auto Field, const auto& Names>
void AsNameIndex(const web::json::value* member, RecordOf<Field>& record) {
    record.*Field = -1;
    if (member == nullptr || !member->is_string()) {
        return;
    }
    const auto& text = member->as_string();
    for (size_t index = 0; index < std::size(Names); ++index) {
        if (text == Names[index]) {
            record.*Field = static_cast<int>(index);
            return;
        }
    }
}

// Applies every entry of `members` (an array or container of Member<Record>) to `object`.
template <typename Record, typename Members>
void ReadMembers(const web::json::value& object, const Members& members, Record& record) {
    const auto& fields = MembersOf(object);
    for (const Member<Record>& member : members) {
        member.read(FindMember(fields, member.key), record);
    }
}

// A fresh record read through `members`.
template <typename Record, typename Members>
Record RecordByMembers(const web::json::value& object, const Members& members) {
    Record record;
    ReadMembers(object, members, record);
    return record;
}

// ===== Array readers ========================================================================

// Appends one struct per element, in array order, when `array` is an array. `readOne` either
// returns the struct of an element or, called as readOne(element, added), fills one added in
// place, which spares moving each struct into the vector.
template <typename T, typename ReadOne>
void AppendArray(const web::json::value& array, std::vector<T>& out, ReadOne readOne) {
    if (!array.is_array()) {
        return;
    }
    const auto& elements = array.as_array();
    out.reserve(out.size() + elements.size());
    for (const auto& element : elements) {
        if constexpr (std::is_invocable_v<ReadOne&, const web::json::value&, T&>) {
            readOne(element, out.emplace_back());
        } else {
            out.push_back(readOne(element));
        }
    }
}

// Replaces `out` with one struct per element, in array order, when `array` is an array with at
// least one element; otherwise leaves `out` exactly as it was. `readOne` as for AppendArray.
template <typename T, typename ReadOne>
void ReplaceWithArray(const web::json::value& array, std::vector<T>& out, ReadOne readOne) {
    if (!array.is_array() || array.size() == 0) {
        return;
    }
    std::vector<T> read;
    AppendArray(array, read, readOne);
    out = std::move(read);
}

// ===== Projects (ZelPayloadProcessorProject.cpp) ============================================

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

// ===== Folders, datasets, versions and permissions ==========================================
// (ZelPayloadProcessorFolder.cpp, ZelPayloadProcessorVersion.cpp,
// ZelPayloadProcessorPermission.cpp)

// The member when it is an integral number that fits 32 bits; otherwise null.
inline const web::json::value* FindInt32Field(const web::json::value& object,
                                              const utility::string_t& name) {
    const auto* member = FindField(object, name);
    return member != nullptr && member->is_integer() && member->as_number().is_int32() ? member
                                                                                       : nullptr;
}

// The member's value when it is an integral number that fits 32 bits; otherwise `fallback`,
// for the integer members whose default is not -1.
inline int GetIntegerFieldOr(const web::json::value& object, const utility::string_t& name,
                             int fallback) {
    return Int32Or(FindField(object, name), fallback);
}

// One folder object; members missing or not strings give empty texts.
http::ZELHTTPPayloadFolder CreatePayloadFolderByJson(const web::json::value& folder);

// Replaces `result` when `folders` is a non-empty array of folders; otherwise leaves it.
void CreatePayloadFoldersByJson(const web::json::value& folders,
                                std::vector<http::ZELHTTPPayloadFolder>& result);

// One dataset object; tipVersion 0 and codeVersion -1 unless sent as integers.
http::ZELHTTPPayloadDataSet CreatePayloadDataSetByJson(const web::json::value& dataset);

// Replaces `result` when `datasets` is a non-empty array of datasets; otherwise leaves it.
void CreatePayloadDataSetsByJson(const web::json::value& datasets,
                                 std::vector<http::ZELHTTPPayloadDataSet>& result);

// One dataset record object, its resource type turned into a category.
DatasetInfo CreateDatasetInfosByJson(const web::json::value& dataset);
// One dataset per element of `data`, in order; none when it is no array.
std::vector<DatasetInfo> CreateDatasetInfoListByJson(const web::json::value& data);

// Appends one record per element of the answer's "data" array (modelling ids not read); false,
// with a log line, when "data" is missing or not an array.
bool CreateDatasetInfoByloadJson(const web::json::value& answer, std::vector<DatasetInfo>& result);

// 2 for the standard resource types, 1 for the non-standard ones, 0 for any other text.
int GetResourceCategory(const std::string& resourceType);

// One dataset version from an envelope whose "data" is an object, or from a bare version object.
http::ZELHTTPPayloadVersionMVD CreatePayloadVersionMVDByJson(const web::json::value& body);

// Appends one entry per element when `data` is an array; false otherwise.
bool CreateDatasetBaseInfosByJson(const web::json::value& data,
                                  std::vector<http::ZELHTTPDatasetBaseInfo>& result);

// Appends the linked datasets, then the main dataset; always true.
bool CreateRelatedDatasetsByJson(const web::json::value& data,
                                 std::vector<http::ZELHTTPRelatedDatasetInfo>& result);

// The code and message of a permission answer text; code -1 with the whole text as message when
// the text is not JSON or carries no integer "code".
http::ZELHTTPAcquireDataSetUploadIdResponse CreateDatasetPermissionByString(
    const std::wstring& text);

// Writes the "token" and "monitor" found in `data`; true only when both were found.
bool ExtractTokenByJson(const web::json::value& data, std::string& token, int& monitor);

// The permission types of the user's resources in a project, from an array `data`: every
// element with a string "resource" and a "permissionTypes" member sets that resource's type,
// the strongest the list names (Write 2, SoftWrite 3, Read 1, in that precedence; 0 for none
// or a member that is no list); a resource listed again takes the later type.
void CreatePermissionTypesByJson(const web::json::value& data, std::map<std::wstring, int>& types);

// The result text of a dataset-permission call: compact {"code", "msg"} in UTF-8.
std::string WritePermissionResult(int code, const std::wstring& msg);

// ===== Transfer replies (ZelPayloadProcessorTransfer.cpp) ===================================
// The readers take answer texts of the transfer steps. A text that is empty or not JSON is
// refused (false); a reader of a signed URL refuses an answer without one, so no transfer
// starts with an empty URL. Nothing is logged and nothing thrown.

// {"fileOSSPath", "fileUrlWithSAS"}: false (record untouched) without a signed URL.
bool CreateFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info);
// {"data": [{"file_key", "url_with_signature"}, ...]}, first element: false (record untouched)
// without a signed URL; a missing "file_key" leaves remotePath as it was.
bool CreateModuleFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info);
// The "data" array of the module signing answer, first element: false (outputs untouched)
// without a signed URL.
bool CreateModuleUploadUrlByJson(std::string& fileKey, std::string& url, const std::wstring& text);
// {"data": [{"datasetFilePath", "datasetFilePathWithSAS"}, ...]}: the list cleared first, then
// one pair per element (missing members empty); false without a non-empty array "data".
bool CreateDatasetFilePathsByJson(const std::wstring& text, http::DatasetFilePathList& paths);
// {"fileKey", "url"}, the result of a module upload; always true.
bool CreateUploadUrlJson(std::wstring& result, const std::string& fileKey, const std::string& url);
// {"remoteFilePath", "fileId", "versionIndex", "length"} from the upload answer's "data" object
// (members of the wrong type left out; "length" 64-bit). Without a "data" object: the plain
// remote path and false.
bool CreateUploadResultJson(const std::wstring& text, const std::wstring& remotePath,
                            std::wstring& result);

// ===== Specialties, teams and fonts (ZelPayloadProcessorSpecialty.cpp) =====================

// The "code" of an answer envelope that carries its data.
inline constexpr int kAckSuccessCode = 10000;

// Whether the envelope's "code" is an integer equal to kAckSuccessCode.
bool HasAckSuccessCode(const web::json::value& answer);

// The member's text; the REST SDK's json_exception when it is missing or not a string.
std::wstring RequiredStringField(const web::json::value& object, const utility::string_t& name);

// Whether the value read as an integer (a fraction cut toward zero) is `expected`; the REST
// SDK's json_exception when it is not a number.
bool NumberReadAsIntegerIs(const web::json::value& value, int expected);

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

// ===== Templates (ZelPayloadProcessorTemplate.cpp) ==========================================
// Only string members fill the texts of these records; none of these readings fails.

http::ZELHTTPPayloadTemplate CreatePayloadTemplateByJson(const web::json::value& element);
TemplateInfo CreateTemplateInfoByJson(const web::json::value& element);
http::ZELHTTPTemplateFileInfo CreateTemplateFileInfoByJson(const web::json::value& element);
// The id from a number in decimal (a fraction cut toward zero), the size from an integral
// number (0 otherwise), name and type from strings.
http::ZELHTTPFileResourceInfo CreateFileResourceInfoByJson(const web::json::value& element);

// ===== Archives (ZelPayloadProcessorArchive.cpp) ============================================
// Each reader needs a body with the code 10000 and its data; then it replaces code, msg and
// data of the envelope and gives true. Otherwise false with the envelope untouched. A success
// envelope without a string "msg" throws the REST SDK's json_exception, envelope untouched.

// "data": an array of packages.
bool CreateArchivePackageAckByJson(const web::json::value& body,
                                   http::ZELHTTPPayloadArchivePackageAck& ack);
// "data": an array of package versions.
bool CreateArchivePackageVersionAckByJson(const web::json::value& body,
                                          http::ZELHTTPPayloadArchivePackageVersionAck& ack);
// "data": an array of unit versions; an element of "datasetVersions" that is not a number, or
// a number outside 32 bits, throws json_exception.
bool CreateArchiveUnitVersionAckByJson(const web::json::value& body,
                                       http::ZELHTTPPayloadArchiveUnitVersionAck& ack);
// "data"."vos": entries by integer "versionId", a later one replacing an earlier one; entries
// the map held before stay unless replaced.
bool CreateArchiveUnitStandardCodeAckByJson(const web::json::value& body,
                                            http::ZELHTTPPayloadArchiveUnitStandardCodeAck& ack);

// ===== Space configurations (ZelPayloadProcessorSpaceConfig.cpp) ===========================
// The answer {"scopeEntityId", "version", "configValue"} holds the document as JSON text; the
// document's "data" lists the top-level spaces, each holding its "subSpaces".

// The only schema version of the space-configuration document.
inline constexpr int kSpaceConfigSchemaVersion = 1;
// Spaces nested deeper than this fail the read (the system writes four levels).
inline constexpr int kMaxSpaceDepth = 32;

// Never empty. A document without "schemaVersion", with another one, or without "data" gives a
// configuration without spaces and one log line. Missing or mistyped answer members, a
// "configValue" that is not JSON text, a space lacking "id", "spaceName" or "spaceType" (or an
// "attachValues" object lacking a level), and spaces nested deeper than kMaxSpaceDepth throw the
// REST SDK's json_exception: no partial tree is returned.
std::shared_ptr<ISpaceConfig> CreateSpaceConfigByJson(const web::json::value& answer);
// The spaces of an array, in order; none for any other value.
std::vector<std::shared_ptr<ISpaceConfigItem>> CreateSpaceConfigItemsByJson(
    const web::json::value& value);
// One space object, with the spaces it holds.
std::shared_ptr<ISpaceConfigItem> CreateSpaceConfigItemByJson(const web::json::value& space);
// The version numbers of a configuration's version list, in order; an answer that is no array,
// or an element that is no integer, throws the REST SDK's json_exception.
std::vector<int> CreateConfigVersionsByJson(const web::json::value& answer);
// The document of a configuration, as compact JSON text with each object's members sorted by
// name; none when its spaces nest deeper than kMaxSpaceDepth (a space that holds itself).
std::optional<std::wstring> WriteSpaceConfigDocument(const ISpaceConfig& spaceConfig);

// ===== Component library (ZelPayloadProcessorComponent.cpp) ================================
// The answers of the component operations, read member by member into the public value
// structs. A text member that is missing or not a string becomes empty text, an integer member
// that is missing or not an integral 32-bit number its answer's default; a value that is not an
// object has no members. None of these readings fails or throws.

// The answer a component record comes from; each carries its own members.
enum class ComponentAnswer {
    Search,          // id, categoryCode, publicComponentId, name, thumbnail, version (0), status
    CheckForUpdate,  // id, categoryCode, name, thumbnail, version (0), status
    Changed,         // id and publicComponentId from the number "id", version (-1), name,
                     // updateStatus
    Detail,          // id, publicComponentId, version, name, source, categoryId (-1 each),
                     // categoryCode, status, familyTypeNames, thumbnailSizes
    Upload,          // id, publicComponentId, categoryCode, name, thumbnail, version (-1), status
    Upgrade,         // id, categoryCode, publicComponentId, name, version (-1)
};

// Writes the members that `answer` carries from `object` into `component`; every other member
// keeps what it held. In a detail answer an array "familyTypeNames" replaces the names and an
// array "thumbnailSizes" replaces the map (non-string names and thumbnails are skipped, an
// element without a size is skipped with a log line); either list, when missing, stays.
void ReadComponentByJson(const web::json::value& object, ComponentAnswer answer,
                         Component& component);
// A fresh component with the members of `answer` read from one list element.
Component CreateComponentByJson(const web::json::value& element, ComponentAnswer answer);

// One category node; any JSON number gives the weight, -1.0 when there is none.
Category CreateCategoryByJson(const web::json::value& element);

// One placeholder; the id is any number cut toward zero (held to 64 bits), 0 when there is none.
Cutline CreateCutlineByJson(const web::json::value& element);

// A JSON number cut toward zero and held to the 64-bit range; nullopt for any other value.
std::optional<int64_t> TruncatedInt64(const web::json::value& value);

// ===== Issues, messages and shares ==========================================================
// (ZelPayloadProcessorIssue.cpp, ZelPayloadProcessorMessage.cpp, ZelPayloadProcessorShare.cpp)
// Every member is type-tested before it is read; none of these readers throws.

// The whole answer of an issue list: code (-1 unless an integer) and msg always, then "data"
// when it is an array (the list replaced; otherwise kept). An issue's datasetId becomes that of
// its last relation dataset whose "isCurrent" is the integer 1. False, with `ack` untouched,
// only when the body is no object. The code is not tested here.
bool CreateIssuesByJson(const web::json::value& body, http::ZELHTTPQueryIssueAck& ack);

// Appends one message per element of the body's "data" array; false with a log line and `out`
// untouched when there is no such array.
bool CreateHttpMessagesByJson(const web::json::value& body, std::vector<http::ZELHTTPMessage>& out);

// One share record; members missing or not strings give empty texts.
http::ZELHTTPShareRecord CreateShareRecordByJson(const web::json::value& element);
// Replaces `records` when the body's "data" is a non-empty array; otherwise leaves it.
void CreateShareRecordsByJson(const web::json::value& body,
                              std::vector<http::ZELHTTPShareRecord>& records);
// One share content: id and name from the object "dataSet", the integer "version" of each
// element of "versions" (others skipped).
http::ZELHTTPShareContent CreateShareContentByJson(const web::json::value& element);
// Replaces `contents` when the body's "data" is a non-empty array; otherwise leaves it.
void CreateShareContentsByJson(const web::json::value& body,
                               std::vector<http::ZELHTTPShareContent>& contents);
// The string "resourceId" of every element of the body's "data" whose string "resourceType"
// equals `resourceType`, in order; none without a "data" array.
std::vector<std::wstring> CreateResourceIdsByJson(const web::json::value& body,
                                                  const std::wstring& resourceType);
// The first string "id" among the elements of the body's "data" array; `teamId` is left as it
// was when there is none.
void CreateTeamIdByJson(const web::json::value& body, std::wstring& teamId);
// One team's shared datasets: teamId, teamName and the "resourceId" of every element of
// "resources" whose "type" is exactly "DataSet".
TeamSharedDatasetInfo CreateTeamSharedDatasetsByJson(const web::json::value& element);
// A team's shared datasets, one per element of `data`; none when it is no array.
std::vector<TeamSharedDatasetInfo> CreateTeamSharedDatasetListByJson(const web::json::value& data);
// A team's shared folders: resourceId, teamId and teamName of each element of `data` (members
// missing or not strings give empty texts). Data that is no array throws the REST SDK's
// json_exception.
std::vector<std::shared_ptr<TeamSharedFolderInfo>> CreateTeamSharedFoldersByJson(
    const web::json::value& data);
// The team ids of a body carrying the mark 10000 and a "data" array: the string "id" of each
// element, in order (others skipped); none for any other body.
std::vector<std::wstring> CreateTeamIdsByJson(const web::json::value& body);

}  // namespace ZelPayloadProcessor
}  // namespace zel
