// Arbitrary bytes as an answer body through the project readers and the field readers: no
// input may crash, hang, leak or trip a sanitizer.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "Bedrock/Utils.h"
#include "ZelLogging/Testing.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace {

using namespace zel;

// The parser's own refusals are not the readers' concern: only parsed bodies go on.
bool ParseBody(const uint8_t* data, size_t size, web::json::value& body) {
    // The error_code overload reports malformed text through `error` instead of throwing, so the
    // text "{" leaves the try block normally and is refused by the final return. The catch covers
    // whatever is still thrown while the string is built or parsed. The length is passed along
    // with the pointer, so a zero byte inside the input does not cut the text short.
    std::error_code error;
    try {
        body = web::json::value::parse(utility::string_t(reinterpret_cast<const char*>(data), size),
                                       error);
    } catch (const std::exception&) {
        return false;
    }
    return !error;
}

// Runs each member through five field readers whatever its type, so {"a":"x"} takes a string to
// the integer and bool readers as well. The names come from the object itself, which means every
// lookup is for a member that exists.
void ReadEveryMember(const web::json::value& object) {
    // as_object() below throws on any other kind of value, and a parsed body may just as well be
    // an array, a number or null.
    if (!object.is_object()) {
        return;
    }
    for (const auto& member : object.as_object()) {
        ZelPayloadProcessor::GetIntegerField(object, member.first);
        ZelPayloadProcessor::GetStringField(object, member.first);
        ZelPayloadProcessor::GetBoolField(object, member.first);
        ZelPayloadProcessor::GetFieldOrNull(object, member.first);
        ZelPayloadProcessor::GetFieldAsUtf8(object, member.first);
    }
}

void ReadProjectFamily(const web::json::value& body) {
    // The list starts with one default entry, so the reader meets an output that is not empty. The
    // second call then gets the list as the first one left it.
    std::vector<http::ZELHTTPPayloadProject> projects(1);
    ZelPayloadProcessor::CreatePayloadProjectsByJson(body, projects);
    ZelPayloadProcessor::CreatePayloadProjectsByJson(
        ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data")), projects);
    const auto project = ZelPayloadProcessor::CreatePayloadProjectByJson(body);
    http::ZELHTTPPayloadResourceLimit limit;
    ZelPayloadProcessor::CreateResourceLimitByJson(body, limit);
}

// The request core's envelope test on any parsed body, with the default success mark and with 0.
void ReadEnvelope(const web::json::value& body) {
    ZelWebService::HasSuccessMark(body);
    ZelWebService::HasSuccessMark(body, 0);
}

// List readers mostly take the whole body and single-record readers its "data" member. None of
// these calls is wrapped against exceptions: one that throws ends the run as a crash, so each
// reader here has to cope with any JSON value, a bare number included.
void ReadFolderFamily(const web::json::value& body) {
    const auto data = ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data"));
    std::vector<http::ZELHTTPPayloadFolder> folders(1);
    ZelPayloadProcessor::CreatePayloadFoldersByJson(body, folders);
    ZelPayloadProcessor::CreatePayloadFolderByJson(data);
    std::vector<http::ZELHTTPPayloadDataSet> datasets(1);
    ZelPayloadProcessor::CreatePayloadDataSetsByJson(body, datasets);
    ZelPayloadProcessor::CreatePayloadDataSetByJson(data);
    std::vector<DatasetInfo> infos(1);
    ZelPayloadProcessor::CreateDatasetInfoByloadJson(body, infos);
    ZelPayloadProcessor::CreateDatasetInfosByJson(data);
}

void ReadVersionFamily(const web::json::value& body) {
    ZelPayloadProcessor::CreatePayloadVersionMVDByJson(body);
    const auto data = ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data"));
    std::vector<http::ZELHTTPDatasetBaseInfo> entries(1);
    ZelPayloadProcessor::CreateDatasetBaseInfosByJson(data, entries);
    std::vector<http::ZELHTTPRelatedDatasetInfo> related(1);
    ZelPayloadProcessor::CreateRelatedDatasetsByJson(data, related);
    // ExtractTokenByJson writes its results through these two arguments. They start from an empty
    // string and zero, so no value from an earlier input can carry over.
    std::string token;
    int monitor = 0;
    ZelPayloadProcessor::ExtractTokenByJson(data, token, monitor);
}

// Every kind of component answer, into a fresh record and into one already filled.
void ReadComponentFamily(const web::json::value& body) {
    const auto data = ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data"));
    using ZelPayloadProcessor::ComponentAnswer;
    // Each kind gets its own record, built from "data" and then read over from the whole body with
    // the same kind. For {"data":{"a":1}} the first pass sees {"a":1} and the second the outer
    // object, so the second read meets different members on a record that has already been through
    // a reader.
    for (const auto answer :
         {ComponentAnswer::Search, ComponentAnswer::CheckForUpdate, ComponentAnswer::Changed,
          ComponentAnswer::Detail, ComponentAnswer::Upload, ComponentAnswer::Upgrade}) {
        auto component = ZelPayloadProcessor::CreateComponentByJson(data, answer);
        ZelPayloadProcessor::ReadComponentByJson(body, answer, component);
    }
    ZelPayloadProcessor::CreateCategoryByJson(data);
    ZelPayloadProcessor::CreateCutlineByJson(data);
}

// Readers that report a malformed success answer by the REST SDK's json_exception, as their
// callers' frames expect; any other exception is a fault.
template <typename Read>
void ReadAllowingJsonException(Read read) {
    // The reader runs before this function returns, so lambdas may capture the caller's locals by
    // reference. An exception of another type passes through, leaves the fuzz entry point and is
    // reported as a crash.
    try {
        read();
    } catch (const web::json::json_exception&) {
    }
}

// Every reader that may throw has its own wrapper, so a json_exception from one does not skip
// those after it. The outputs are declared outside the lambdas and outlive the throw, so a partly
// filled one is still destroyed in the normal way.
void ReadSpecialtyTemplateArchiveFamilies(const web::json::value& body) {
    const auto data = ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data"));
    ZelPayloadProcessor::CreatePayloadSpecialtyByJson(data);
    ZelPayloadProcessor::CreateTeamInfoByJson(data);
    std::vector<CollaborationTeamInfo> teams(1);
    ReadAllowingJsonException([&] { ZelPayloadProcessor::CreateTeamInfosByJson(body, teams); });
    http::ZELHTTPPayloadFontInfoAck fonts;
    ReadAllowingJsonException([&] { ZelPayloadProcessor::CreateFontInfoAckByJson(body, fonts); });
    http::ZELHTTPPayloadFontUriAck url;
    ReadAllowingJsonException([&] { ZelPayloadProcessor::CreateFontUriAckByJson(body, url); });
    ZelPayloadProcessor::CreatePayloadTemplateByJson(data);
    ZelPayloadProcessor::CreateTemplateInfoByJson(data);
    ZelPayloadProcessor::CreateTemplateFileInfoByJson(data);
    ZelPayloadProcessor::CreateFileResourceInfoByJson(data);
    http::ZELHTTPPayloadArchivePackageAck packages;
    ReadAllowingJsonException(
        [&] { ZelPayloadProcessor::CreateArchivePackageAckByJson(body, packages); });
    http::ZELHTTPPayloadArchivePackageVersionAck versions;
    ReadAllowingJsonException(
        [&] { ZelPayloadProcessor::CreateArchivePackageVersionAckByJson(body, versions); });
    http::ZELHTTPPayloadArchiveUnitVersionAck units;
    ReadAllowingJsonException(
        [&] { ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson(body, units); });
    http::ZELHTTPPayloadArchiveUnitStandardCodeAck codes;
    ReadAllowingJsonException(
        [&] { ZelPayloadProcessor::CreateArchiveUnitStandardCodeAckByJson(body, codes); });
}

// Space configurations (the body as the answer, and as the document inside one), stored
// configurations, binding lists and module categories.
void ReadConfigFamily(const web::json::value& body) {
    ReadAllowingJsonException([&] { ZelPayloadProcessor::CreateSpaceConfigByJson(body); });
    // Wraps the body as text inside a well-formed answer: a body of {"a":1} becomes a
    // "configValue" string holding {"a":1}. The other two members are fixed, so what varies is the
    // inner document, which fuzzed bytes would seldom reach through correct outer quoting.
    auto answer = web::json::value::object();
    answer[ZSTR("scopeEntityId")] = web::json::value::string(ZSTR("p"));
    answer[ZSTR("version")] = web::json::value::number(1);
    answer[ZSTR("configValue")] = web::json::value::string(body.serialize());
    ReadAllowingJsonException([&] { ZelPayloadProcessor::CreateSpaceConfigByJson(answer); });
    const auto data = ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data"));
    ProjectItemConfig record;
    ZelWebService::ReadStoredConfig(data, record);
    ModuleCategoryData root;
    ZelWebService::ParseModuleCategory(root, data);
}

// The envelope helpers take documents as text, unparsed and possibly not UTF-8.
void ReadEnvelopeText(const uint8_t* data, size_t size) {
    // Built with an explicit size, so zero bytes inside the input reach the conversion too. The
    // result goes on without any test that it is JSON.
    const auto text = utils::toWstring(std::string(reinterpret_cast<const char*>(data), size));
    ZelWebService::ExtractDataMember(text);
    ZelWebService::CreateConfigEnvelopeJson(text, ConfigType::Coordinate);
}

// The issue, message and share readers, into fresh outputs and into filled ones.
void ReadIssueMessageShareFamily(const web::json::value& body) {
    http::ZELHTTPQueryIssueAck ack;
    // One default entry in place, so the reader starts from a list that is not empty, as with the
    // vectors below.
    ack.data.resize(1);
    ZelPayloadProcessor::CreateIssuesByJson(body, ack);
    std::vector<http::ZELHTTPMessage> messages(1);
    ZelPayloadProcessor::CreateHttpMessagesByJson(body, messages);
    std::vector<http::ZELHTTPShareRecord> records(1);
    ZelPayloadProcessor::CreateShareRecordsByJson(body, records);
    std::vector<http::ZELHTTPShareContent> contents(1);
    ZelPayloadProcessor::CreateShareContentsByJson(body, contents);
    ZelPayloadProcessor::CreateResourceIdsByJson(body, L"DataSet");
    std::wstring teamId;
    ZelPayloadProcessor::CreateTeamIdByJson(body, teamId);
    const auto data = ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data"));
    ZelPayloadProcessor::CreateShareRecordByJson(data);
    ZelPayloadProcessor::CreateShareContentByJson(data);
    ZelPayloadProcessor::CreateTeamSharedDatasetsByJson(data);
}

// The permission reader takes the answer as text, unparsed and possibly not UTF-8.
void ReadPermissionText(const uint8_t* data, size_t size) {
    ZelPayloadProcessor::CreateDatasetPermissionByString(
        utils::toWstring(std::string(reinterpret_cast<const char*>(data), size)));
}

// The transfer reply readers take the answer as text, unparsed and possibly not UTF-8.
void ReadTransferReplies(const uint8_t* data, size_t size) {
    const auto text = utils::toWstring(std::string(reinterpret_cast<const char*>(data), size));
    // Both file-address readers share this record, so the second one starts from whatever the
    // first left in it.
    http::FileUrlInfo info;
    ZelPayloadProcessor::CreateFileUrlByJson(text, info);
    ZelPayloadProcessor::CreateModuleFileUrlByJson(text, info);
    std::string fileKey;
    std::string url;
    ZelPayloadProcessor::CreateModuleUploadUrlByJson(fileKey, url, text);
    http::DatasetFilePathList paths(1);
    ZelPayloadProcessor::CreateDatasetFilePathsByJson(text, paths);
    std::wstring result;
    ZelPayloadProcessor::CreateUploadResultJson(text, L"remote/path", result);
}

}  // namespace

// The readers' log lines are not looked at here; keep the capture small.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::SetCaptureLimit(16);
    return 0;
}

// The text readers come first because a body that does not parse ends the run early, and they must
// see such inputs too. The later readers share one const body, so none can change what the next
// one sees. Returning 0 on both paths lets libFuzzer keep an unparsable input in its corpus when
// it reaches new code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadPermissionText(data, size);
    ReadEnvelopeText(data, size);
    ReadTransferReplies(data, size);
    web::json::value body;
    if (!ParseBody(data, size, body)) {
        return 0;
    }
    ReadEveryMember(body);
    ReadEnvelope(body);
    ReadProjectFamily(body);
    ReadFolderFamily(body);
    ReadVersionFamily(body);
    ReadComponentFamily(body);
    ReadIssueMessageShareFamily(body);
    ReadSpecialtyTemplateArchiveFamilies(body);
    ReadConfigFamily(body);
    return 0;
}
