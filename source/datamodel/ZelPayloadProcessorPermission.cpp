/*
 * Handles dataset permissions in both directions: it reads permission lists, permission answers
 * and upload tokens from JSON, and writes a result text. Permission names become integers through
 * a table whose order, not its numbers, expresses strength. The readers share no state and report
 * through their return value or the caller's output arguments.
 */
#include <map>
#include <string>
#include <system_error>

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessorFolder.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

struct PermissionName {
    const wchar_t* name;
    int type;
};

// In order of precedence: a resource held with several types counts as the first one listed.
constexpr PermissionName kPermissionPrecedence[] = {{L"Write", 2}, {L"SoftWrite", 3}, {L"Read", 1}};

// The types value must be an array, since as_array throws otherwise; PermissionTypeOf checks that
// first. Elements that are not strings are passed over.
bool HoldsString(const web::json::value& types, const wchar_t* name) {
    for (const auto& element : types.as_array()) {
        if (element.is_string() && fromStringT(element.as_string()) == name) {
            return true;
        }
    }
    return false;
}

// The strongest type the list names, 0 when it names none or is no list.
int PermissionTypeOf(const web::json::value& types) {
    if (!types.is_array()) {
        return 0;
    }
    // The outer loop runs over the precedence table, so the order within the JSON list has no
    // effect. For ["Read", "SoftWrite"], "Write" is not found, "SoftWrite" is, and the result is
    // 3. Taking the largest number instead would rank SoftWrite above Write.
    for (const auto& permission : kPermissionPrecedence) {
        if (HoldsString(types, permission.name)) {
            return permission.type;
        }
    }
    return 0;
}

}  // namespace

void CreatePermissionTypesByJson(const web::json::value& data, std::map<std::wstring, int>& types) {
    // The caller must pass an array: as_array throws a json_exception for any other value. Entries
    // already in the map stay unless a resource here has the same name.
    for (const auto& element : data.as_array()) {
        const auto* resource = FindField(element, ZSTR("resource"));
        const auto* permissions = FindField(element, ZSTR("permissionTypes"));
        if (resource == nullptr || permissions == nullptr || !resource->is_string()) {
            continue;
        }
        types[fromStringT(resource->as_string())] = PermissionTypeOf(*permissions);
    }
}

// Code 0 with the message "ok" gives {"code":0,"msg":"ok"}; building it as a JSON value leaves the
// escaping of quotes in the message to the serializer.
std::string WritePermissionResult(int code, const std::wstring& msg) {
    web::json::value result = web::json::value::object();
    result[ZSTR("code")] = web::json::value::number(code);
    result[ZSTR("msg")] = web::json::value::string(toStringT(msg));
    return utils::toString(fromStringT(result.serialize()));
}

http::ZELHTTPAcquireDataSetUploadIdResponse CreateDatasetPermissionByString(
    const std::wstring& text) {
    http::ZELHTTPAcquireDataSetUploadIdResponse result;
    std::error_code parseError;
    // The error_code overload reports malformed text through parseError instead of throwing, which
    // lets the raw text be passed on as the message.
    const auto answer = web::json::value::parse(toStringT(text), parseError);
    if (parseError) {
        result.msg = text;
        ILogManager::Get()->Error(
            L"[CreateDatasetPermissionByString] : Failed extract message to json");
        return result;
    }
    const auto* code = FindInt32Field(answer, ZSTR("code"));
    // A code sent as text, such as "10000", counts as absent here, and the whole answer becomes
    // the message.
    if (code == nullptr) {
        result.msg = text;
        ILogManager::Get()->Error(L"[CreateDatasetPermissionByString] : have no define error code");
        return result;
    }
    result.code = code->as_number().to_int32();
    result.msg = GetStringField(answer, ZSTR("msg"));
    return result;
}

// Each output is written as soon as its own member is found, so on false one of them may already
// have changed. Use the pair only when the result is true.
bool ExtractTokenByJson(const web::json::value& data, std::string& token, int& monitor) {
    const auto* tokenField = FindField(data, ZSTR("token"));
    const bool hasToken = tokenField != nullptr && tokenField->is_string();
    if (hasToken) {
        token = utils::toString(fromStringT(tokenField->as_string()));
    }
    const auto* monitorField = FindInt32Field(data, ZSTR("monitor"));
    if (monitorField != nullptr) {
        monitor = monitorField->as_number().to_int32();
    }
    return hasToken && monitorField != nullptr;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
