// First: the wrapper's header brings RapidJSON (and the standard headers it uses) in under its
// sanitizer setting, which must come before any definition it applies to.
#include "datamodel/JsonDocument.h"

#include <system_error>

#include "Bedrock/Utils.h"
#include "datamodel/ZelPayloadProcessorTransfer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

const char* const kNullExtra = "null";

// Parses an answer text; a text that is not JSON gives false and a null value.
bool ParseAnswer(const std::wstring& text, web::json::value& value) {
    std::error_code error;
    value = web::json::value::parse(toStringT(text), error);
    if (error) {
        value = web::json::value::null();
        return false;
    }
    return true;
}

// The first element of the member "data" when it is a non-empty array; otherwise null.
const web::json::value* FirstDataElement(const web::json::value& answer) {
    const auto* data = FindField(answer, _XPLATSTR("data"));
    if (data == nullptr || !data->is_array() || data->size() == 0) {
        return nullptr;
    }
    return &data->as_array().at(0);
}

// A string member as UTF-8; false (text untouched) when missing or not a string.
bool ReadText(const web::json::value& object, const utility::string_t& name, std::string& text) {
    const auto* member = FindField(object, name);
    if (member == nullptr || !member->is_string()) {
        return false;
    }
    text = fromStringTUtf8(member->as_string());
    return true;
}

// A string member as UTF-8 when present and non-empty: a signed URL the transfer can use.
bool ReadNonEmptyText(const web::json::value& object, const utility::string_t& name,
                      std::string& text) {
    const auto* member = FindField(object, name);
    if (member == nullptr || !member->is_string() || member->as_string().empty()) {
        return false;
    }
    text = fromStringTUtf8(member->as_string());
    return true;
}

// The compact JSON text of a document.
std::wstring TextOf(JsonDocument& document) {
    return utils::toWstring(document.Json().ToString());
}

}  // namespace

bool CreateFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info) {
    web::json::value answer;
    std::string url;
    if (text.empty() || !ParseAnswer(text, answer) ||
        !ReadNonEmptyText(answer, _XPLATSTR("fileUrlWithSAS"), url)) {
        return false;
    }
    info.remotePath = GetFieldAsUtf8(answer, _XPLATSTR("fileOSSPath"));
    info.fileUrl = std::move(url);
    info.extra = kNullExtra;
    return true;
}

bool CreateModuleFileUrlByJson(const std::wstring& text, http::FileUrlInfo& info) {
    web::json::value answer;
    if (text.empty() || !ParseAnswer(text, answer)) {
        return false;
    }
    const auto* first = FirstDataElement(answer);
    std::string url;
    if (first == nullptr || !ReadNonEmptyText(*first, _XPLATSTR("url_with_signature"), url)) {
        return false;
    }
    ReadText(*first, _XPLATSTR("file_key"), info.remotePath);
    info.fileUrl = std::move(url);
    info.extra = kNullExtra;
    return true;
}

bool CreateModuleUploadUrlByJson(std::string& fileKey, std::string& url, const std::wstring& text) {
    web::json::value answer;
    if (text.empty() || !ParseAnswer(text, answer) || !answer.is_array() || answer.size() == 0) {
        return false;
    }
    const auto& first = answer.as_array().at(0);
    std::string signedUrl;
    if (!ReadNonEmptyText(first, _XPLATSTR("url_with_signature"), signedUrl)) {
        return false;
    }
    fileKey = GetFieldAsUtf8(first, _XPLATSTR("file_key"));
    url = std::move(signedUrl);
    return true;
}

bool CreateDatasetFilePathsByJson(const std::wstring& text, http::DatasetFilePathList& paths) {
    paths.clear();
    web::json::value answer;
    if (text.empty() || !ParseAnswer(text, answer)) {
        return false;
    }
    const auto* data = FindField(answer, _XPLATSTR("data"));
    if (data == nullptr || !data->is_array() || data->size() == 0) {
        return false;
    }
    const auto& elements = data->as_array();
    paths.reserve(elements.size());
    for (const auto& element : elements) {
        paths.emplace_back(GetFieldAsUtf8(element, _XPLATSTR("datasetFilePath")),
                           GetFieldAsUtf8(element, _XPLATSTR("datasetFilePathWithSAS")));
    }
    return true;
}

bool CreateUploadUrlJson(std::wstring& result, const std::string& fileKey, const std::string& url) {
    JsonDocument document;
    document.Json().Add("fileKey", fileKey);
    document.Json().Add("url", url);
    result = TextOf(document);
    return true;
}

bool CreateUploadResultJson(const std::wstring& text, const std::wstring& remotePath,
                            std::wstring& result) {
    web::json::value answer;
    const web::json::value* data = nullptr;
    if (!text.empty() && ParseAnswer(text, answer)) {
        data = FindField(answer, _XPLATSTR("data"));
    }
    if (data == nullptr || !data->is_object()) {
        result = remotePath;
        return false;
    }
    JsonDocument document;
    auto& json = document.Json();
    json.Add("remoteFilePath", utils::toString(remotePath));
    const auto* fileId = FindField(*data, _XPLATSTR("fileId"));
    if (fileId != nullptr && fileId->is_string()) {
        json.Add("fileId", fromStringTUtf8(fileId->as_string()));
    }
    const auto* versionIndex = FindField(*data, _XPLATSTR("versionIndex"));
    if (versionIndex != nullptr && versionIndex->is_integer()) {
        json.Add("versionIndex", versionIndex->as_integer());
    }
    // Lengths of files over 2 GiB must survive, so the length stays 64-bit.
    const auto* length = FindField(*data, _XPLATSTR("length"));
    if (length != nullptr && length->is_integer() && length->as_number().is_int64()) {
        json.Add("length", static_cast<int64_t>(length->as_number().to_int64()));
    }
    result = TextOf(document);
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
