// Arbitrary bytes as an answer body through the project readers and the field readers: no
// input may crash, hang, leak or trip a sanitizer.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "ZelLogging/Control.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace {

using namespace zel;

// The parser's own refusals are not the readers' concern: only parsed bodies go on.
bool ParseBody(const uint8_t* data, size_t size, web::json::value& body) {
    std::error_code error;
    try {
        body = web::json::value::parse(utility::string_t(reinterpret_cast<const char*>(data), size),
                                       error);
    } catch (const std::exception&) {
        return false;
    }
    return !error;
}

void ReadEveryMember(const web::json::value& object) {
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
    std::vector<http::ZELHTTPPayloadProject> projects(1);
    ZelPayloadProcessor::CreatePayloadProjectsByJson(body, projects);
    ZelPayloadProcessor::CreatePayloadProjectsByJson(
        ZelPayloadProcessor::GetFieldOrNull(body, ZSTR("data")), projects);
    const auto project = ZelPayloadProcessor::CreatePayloadProjectByJson(body);
    http::ZELHTTPPayloadResourceLimit limit;
    ZelPayloadProcessor::CreateResourceLimitByJson(body, limit);
}

}  // namespace

// The readers' log lines are not looked at here; keep the capture small.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::SetCaptureLimit(16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    web::json::value body;
    if (!ParseBody(data, size, body)) {
        return 0;
    }
    ReadEveryMember(body);
    ReadProjectFamily(body);
    return 0;
}
