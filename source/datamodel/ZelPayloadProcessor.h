#pragma once

// The payload processor: pure functions that turn the service's JSON answers into the payload
// structs of zel::http and a few public value structs. One section per family below; each
// family's definitions live in ZelPayloadProcessor<Family>.cpp (the field readers in
// ZelPayloadProcessor.cpp). Readers take a member only when its JSON type fits the field and
// otherwise leave the field at the reader's default; they never use the non-const
// operator[], which would insert members into the answer being read.

#include <cpprest/json.h>

#include <string>
#include <utility>
#include <vector>

#include "DatasetInfo.h"
#include "FileUrlInfo.h"
#include "ZELHTTPPayloadProject.h"
#include "ZELHTTPPayloadFolder.h"
#include "ZELHTTPPayloadVersionMVD.h"
#include "ZELHTTPPermissionInfo.h"
#include "CollaborationTeamInfo.h"
#include "TemplateInfo.h"
#include "ZELHTTPPayloadArchive.h"
#include "ZELHTTPPayloadSpecialty.h"
#include "ZELHTTPPayloadTemplate.h"
#include "ZelSDKExport.h"

namespace zel {
namespace ZelPayloadProcessor {

// ===== Field readers ========================================================================

// The member's value when it is an integral number that fits 32 bits; otherwise -1.
ZELSDK_API int GetIntegerField(const web::json::value& object, const utility::string_t& name);

// The member's text when it is a string; otherwise empty.
ZELSDK_API std::wstring GetStringField(const web::json::value& object,
                                       const utility::string_t& name);

// The member's value when it is a boolean; otherwise false.
ZELSDK_API bool GetBoolField(const web::json::value& object, const utility::string_t& name);

// A copy of the member, of whatever type, when the object has it; otherwise null.
ZELSDK_API web::json::value GetFieldOrNull(const web::json::value& object,
                                           const utility::string_t& name);

// A string member as UTF-8; an array or object member under one of the names that carry
// embedded JSON ("Properties", "Representations", "Shapes", "mesh", "geometry",
// "standardCodeIndex", "Matrix") as its serialised text; anything else empty.
ZELSDK_API std::string GetFieldAsUtf8(const web::json::value& object,
                                      const utility::string_t& name);

// The member of that name when `object` is an object that has it; otherwise null. Used by the
// readers to test a member's type before taking it, with one lookup.
const web::json::value* FindField(const web::json::value& object, const utility::string_t& name);

// ===== Text conversions shared by the readers ===============================================

// A JSON text as valid UTF-8, the form of the narrow fields: invalid sequences become U+FFFD.
std::string ToUtf8(const utility::string_t& text);

// ===== Array readers ========================================================================

// Replaces `out` with one struct per element, in array order, when `array` is an array with at
// least one element; otherwise leaves `out` exactly as it was.
template <typename T, typename ReadOne>
void ReplaceWithArray(const web::json::value& array, std::vector<T>& out, ReadOne readOne) {
    if (!array.is_array() || array.size() == 0) {
        return;
    }
    const auto& elements = array.as_array();
    std::vector<T> read;
    read.reserve(elements.size());
    for (const auto& element : elements) {
        read.push_back(readOne(element));
    }
    out = std::move(read);
}

// Appends one struct per element, in array order, when `array` is an array.
template <typename T, typename ReadOne>
void AppendArray(const web::json::value& array, std::vector<T>& out, ReadOne readOne) {
    if (!array.is_array()) {
        return;
    }
    const auto& elements = array.as_array();
    out.reserve(out.size() + elements.size());
    for (const auto& element : elements) {
        out.push_back(readOne(element));
    }
}

// ===== Projects (ZelPayloadProcessorProject.cpp) ============================================

// Texts of the project status numbers 0, 1 and 2, shared by the reader and project creation.
inline constexpr const utility::char_t* ProjectStatusNames[] = {
    _XPLATSTR("Ongoing"), _XPLATSTR("Suspended"), _XPLATSTR("Completed")};

// Texts of the grid type numbers 0 and 1.
inline constexpr const utility::char_t* GridTypeNames[] = {_XPLATSTR("TYPE_ONE"),
                                                           _XPLATSTR("TYPE_TWO")};

// One project object; missing or mistyped members give empty texts, status and gridType -1,
// size 0 and no standard properties.
ZELSDK_API http::ZELHTTPPayloadProject CreatePayloadProjectByJson(const web::json::value& project);

// Replaces `projects` when `value` is a non-empty array of projects; otherwise leaves it.
ZELSDK_API void CreatePayloadProjectsByJson(const web::json::value& value,
                                            std::vector<http::ZELHTTPPayloadProject>& projects);

// The resource limit from the whole answer body {"data": {"projectNumber", "spaceSize"}};
// false (with a log line where the body lacks a member) when it cannot be read.
ZELSDK_API bool CreateResourceLimitByJson(const web::json::value& body,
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
    const auto* member = FindInt32Field(object, name);
    return member != nullptr ? member->as_number().to_int32() : fallback;
}

// One folder object; members missing or not strings give empty texts.
ZELSDK_API http::ZELHTTPPayloadFolder CreatePayloadFolderByJson(const web::json::value& folder);

// Replaces `result` when `folders` is a non-empty array of folders; otherwise leaves it.
ZELSDK_API void CreatePayloadFoldersByJson(const web::json::value& folders,
                                           std::vector<http::ZELHTTPPayloadFolder>& result);

// One dataset object; tipVersion 0 and codeVersion -1 unless sent as integers.
ZELSDK_API http::ZELHTTPPayloadDataSet CreatePayloadDataSetByJson(const web::json::value& dataset);

// Replaces `result` when `datasets` is a non-empty array of datasets; otherwise leaves it.
ZELSDK_API void CreatePayloadDataSetsByJson(const web::json::value& datasets,
                                            std::vector<http::ZELHTTPPayloadDataSet>& result);

// One dataset record object, its resource type turned into a category.
ZELSDK_API DatasetInfo CreateDatasetInfosByJson(const web::json::value& dataset);

// Appends one record per element of the answer's "data" array (modelling ids not read); false,
// with a log line, when "data" is missing or not an array.
ZELSDK_API bool CreateDatasetInfoByloadJson(const web::json::value& answer,
                                            std::vector<DatasetInfo>& result);

// 2 for the standard resource types, 1 for the non-standard ones, 0 for any other text.
ZELSDK_API int GetResourceCategory(const std::string& resourceType);

// One dataset version from an envelope whose "data" is an object, or from a bare version object.
ZELSDK_API http::ZELHTTPPayloadVersionMVD CreatePayloadVersionMVDByJson(
    const web::json::value& body);

// Appends one entry per element when `data` is an array; false otherwise.
ZELSDK_API bool CreateDatasetBaseInfosByJson(const web::json::value& data,
                                             std::vector<http::ZELHTTPDatasetBaseInfo>& result);

// Appends the linked datasets, then the main dataset; always true.
ZELSDK_API bool CreateRelatedDatasetsByJson(const web::json::value& data,
                                            std::vector<http::ZELHTTPRelatedDatasetInfo>& result);

// The code and message of a permission answer text; code -1 with the whole text as message when
// the text is not JSON or carries no integer "code".
ZELSDK_API http::ZELHTTPAcquireDataSetUploadIdResponse CreateDatasetPermissionByString(
    const std::wstring& text);

// Writes the "token" and "monitor" found in `data`; true only when both were found.
ZELSDK_API bool ExtractTokenByJson(const web::json::value& data, std::string& token, int& monitor);

// ===== Transfer replies (ZelPayloadProcessorTransfer.cpp) ===================================
// The readers take answer texts of the transfer steps. A text that is empty or not JSON is
// refused (false); a reader of a signed URL refuses an answer without one, so no transfer
// starts with an empty URL. Nothing is logged and nothing thrown.

// {"fileOSSPath", "fileUrlWithSAS"}: false (record untouched) without a signed URL.
ZELSDK_API bool CreateFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info);
// {"data": [{"file_key", "url_with_signature"}, ...]}, first element: false (record untouched)
// without a signed URL; a missing "file_key" leaves remotePath as it was.
ZELSDK_API bool CreateModuleFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info);
// The "data" array of the module signing answer, first element: false (outputs untouched)
// without a signed URL.
ZELSDK_API bool CreateModuleUploadUrlByJson(std::string& fileKey, std::string& url,
                                            const std::wstring& text);
// {"data": [{"datasetFilePath", "datasetFilePathWithSAS"}, ...]}: the list cleared first, then
// one pair per element (missing members empty); false without a non-empty array "data".
ZELSDK_API bool CreateDatasetFilePathsByJson(const std::wstring& text,
                                             http::DatasetFilePathList& paths);
// {"fileKey", "url"}, the result of a module upload; always true.
ZELSDK_API bool CreateUploadUrlJson(std::wstring& result, const std::string& fileKey,
                                    const std::string& url);
// {"remoteFilePath", "fileId", "versionIndex", "length"} from the upload answer's "data" object
// (members of the wrong type left out; "length" 64-bit). Without a "data" object: the plain
// remote path and false.
ZELSDK_API bool CreateUploadResultJson(const std::wstring& text, const std::wstring& remotePath,
                                       std::wstring& result);

// ===== Specialties, teams and fonts (ZelPayloadProcessorSpecialty.cpp) =====================

// The "code" of an answer envelope that carries its data.
inline constexpr int kAckSuccessCode = 10000;

// The member's text; the REST SDK's json_exception when it is missing or not a string.
std::wstring RequiredStringField(const web::json::value& object, const utility::string_t& name);

// One specialty object; members missing or not strings give empty texts.
ZELSDK_API http::ZELHTTPPayloadSpecialty CreatePayloadSpecialtyByJson(
    const web::json::value& specialty);

// One team object; a "status" that is not a string leaves the status Working.
ZELSDK_API CollaborationTeamInfo CreateTeamInfoByJson(const web::json::value& team);

// Appends one team per element of the answer's "data" when the answer has no "code" or the
// code 10000. A "code" that is not a number or a "data" that is not an array throws the REST
// SDK's json_exception.
ZELSDK_API void CreateTeamInfosByJson(const web::json::value& answer,
                                      std::vector<CollaborationTeamInfo>& teams);

// 1 for "Paused", 0 for "Working" and for any other text.
ZELSDK_API int TeamStatusFromString(const std::wstring& status);

// The font list answer: with the code 10000 and an array "data", appends the fonts, sets code
// and msg and gives true; otherwise false with `ack` untouched. Such an answer without a string
// "msg" throws json_exception, `ack` untouched.
ZELSDK_API bool CreateFontInfoAckByJson(const web::json::value& answer,
                                        http::ZELHTTPPayloadFontInfoAck& ack);

// The font URL answer: with the code 10000 and "data"."fileUrlWithSAS", sets only `data` and
// gives true; with the code but no URL, sets code and msg (json_exception without a string
// "msg") and gives false; otherwise false with `ack` untouched.
ZELSDK_API bool CreateFontUriAckByJson(const web::json::value& answer,
                                       http::ZELHTTPPayloadFontUriAck& ack);

// ===== Templates (ZelPayloadProcessorTemplate.cpp) ==========================================
// Only string members fill the texts of these records; none of these readings fails.

ZELSDK_API http::ZELHTTPPayloadTemplate CreatePayloadTemplateByJson(
    const web::json::value& element);
ZELSDK_API TemplateInfo CreateTemplateInfoByJson(const web::json::value& element);
ZELSDK_API http::ZELHTTPTemplateFileInfo CreateTemplateFileInfoByJson(
    const web::json::value& element);
// The id from a number in decimal (a fraction cut toward zero), the size from an integral
// number (0 otherwise), name and type from strings.
ZELSDK_API http::ZELHTTPFileResourceInfo CreateFileResourceInfoByJson(
    const web::json::value& element);

// ===== Archives (ZelPayloadProcessorArchive.cpp) ============================================
// Each reader needs a body with the code 10000 and its data; then it replaces code, msg and
// data of the envelope and gives true. Otherwise false with the envelope untouched. A success
// envelope without a string "msg" throws the REST SDK's json_exception, envelope untouched.

// "data": an array of packages.
ZELSDK_API bool CreateArchivePackageAckByJson(const web::json::value& body,
                                              http::ZELHTTPPayloadArchivePackageAck& ack);
// "data": an array of package versions.
ZELSDK_API bool CreateArchivePackageVersionAckByJson(
    const web::json::value& body, http::ZELHTTPPayloadArchivePackageVersionAck& ack);
// "data": an array of unit versions; an element of "datasetVersions" that is not a number, or
// a number outside 32 bits, throws json_exception.
ZELSDK_API bool CreateArchiveUnitVersionAckByJson(const web::json::value& body,
                                                  http::ZELHTTPPayloadArchiveUnitVersionAck& ack);
// "data"."vos": entries by integer "versionId", a later one replacing an earlier one; entries
// the map held before stay unless replaced.
ZELSDK_API bool CreateArchiveUnitStandardCodeAckByJson(
    const web::json::value& body, http::ZELHTTPPayloadArchiveUnitStandardCodeAck& ack);

}  // namespace ZelPayloadProcessor
}  // namespace zel
