#include <system_error>

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

http::ZELHTTPAcquireDataSetUploadIdResponse CreateDatasetPermissionByString(
    const std::wstring& text) {
    http::ZELHTTPAcquireDataSetUploadIdResponse result;
    std::error_code parseError;
    const auto answer = web::json::value::parse(toStringT(text), parseError);
    if (parseError) {
        result.msg = text;
        ILogManager::Get()->Error(
            L"[CreateDatasetPermissionByString] : Failed extract message to json");
        return result;
    }
    const auto* code = FindInt32Field(answer, ZSTR("code"));
    if (code == nullptr) {
        result.msg = text;
        ILogManager::Get()->Error(L"[CreateDatasetPermissionByString] : have no define error code");
        return result;
    }
    result.code = code->as_number().to_int32();
    result.msg = GetStringField(answer, ZSTR("msg"));
    return result;
}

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
