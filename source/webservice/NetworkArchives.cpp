#include <utility>

#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ZelWebService.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkArchives.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

using namespace core;

namespace {

using web::http::methods;
using web::http::status_codes;

// An argument check's line: "[ZELSDK]ZelWebService::<operation>()未正常执行：<argument>为空".
bool RefuseArgument(const wchar_t* operation, const wchar_t* argument) {
    ILogManager::Get()->Error(std::wstring(L"[ZELSDK]ZelWebService::") + operation +
                              L"()未正常执行：" + argument + L"为空");
    return false;
}

web::json::value JsonTextArray(const std::vector<std::wstring>& texts) {
    std::vector<web::json::value> elements;
    elements.reserve(texts.size());
    for (const auto& text : texts) {
        elements.push_back(JsonString(text));
    }
    return web::json::value::array(std::move(elements));
}

web::json::value JsonNumberArray(const std::vector<int>& numbers) {
    std::vector<web::json::value> elements;
    elements.reserve(numbers.size());
    for (const int number : numbers) {
        elements.push_back(web::json::value::number(number));
    }
    return web::json::value::array(std::move(elements));
}

// Sends the request under "project" and reads its 200 answer into a fresh envelope with
// `reader`; `out` is replaced by it only when the reader accepts the answer. Nothing is logged.
template <typename Ack, typename Reader>
bool ReadArchiveEnvelope(ErrorCode& err, const web::http::method& method, const std::wstring& path,
                         web::json::value body, Reader reader, Ack& out) {
    const auto response =
        ServiceRequest(ServiceKey::Project, method, path).Body(std::move(body)).Send(err);
    if (response.status_code() != status_codes::OK) {
        return false;
    }
    Ack read;
    if (!reader(ReadJson(response), read)) {
        return false;
    }
    out = std::move(read);
    return true;
}

}  // namespace

bool GetArchivePackageListByProjectId(ErrorCode& err, const std::wstring& projectId,
                                      http::ZELHTTPPayloadArchivePackageAck& packages) {
    constexpr const wchar_t* kOperation = L"GetArchivePackageListByProjectId";
    if (projectId.empty()) {
        return RefuseArgument(kOperation, L"projectId");
    }
    if (!GetCurrentUserInfo()) {
        return RefuseArgument(kOperation, L"zelUserInfo");
    }
    const auto path =
        RequestPath(Endpoint::ProjectArchivePackages).Fill(L"{projectId}", projectId).Text();
    return ReadArchiveEnvelope(err, methods::GET, path, web::json::value::null(),
                               ZelPayloadProcessor::CreateArchivePackageAckByJson, packages);
}

bool GetArchiveUnitListByArchivePackageId(ErrorCode& err,
                                          const std::vector<std::wstring>& packageIds,
                                          http::ZELHTTPPayloadArchivePackageVersionAck& versions) {
    if (packageIds.empty()) {
        return RefuseArgument(L"GetArchiveUnitListByArchivePackageId", L"packageId");
    }
    return ReadArchiveEnvelope(err, methods::POST, Endpoint::ArchivePackageVersionsSearch,
                               JsonTextArray(packageIds),
                               ZelPayloadProcessor::CreateArchivePackageVersionAckByJson, versions);
}

bool GetArchiveUnitVersionById(ErrorCode& err, const std::vector<std::wstring>& unitIds,
                               http::ZELHTTPPayloadArchiveUnitVersionAck& versions) {
    if (unitIds.empty()) {
        return RefuseArgument(L"GetArchiveUnitVersionById", L"UnitId");
    }
    return ReadArchiveEnvelope(err, methods::POST, Endpoint::IntegratePackageVersionsSearch,
                               JsonTextArray(unitIds),
                               ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson, versions);
}

bool GetArchiveUnitStandardCode(ErrorCode& err, const std::vector<int>& versionIds,
                                http::ZELHTTPPayloadArchiveUnitStandardCodeAck& codes) {
    return ReadArchiveEnvelope(err, methods::POST, Endpoint::IntegratePackageStandardCodes,
                               JsonNumberArray(versionIds),
                               ZelPayloadProcessor::CreateArchiveUnitStandardCodeAckByJson, codes);
}

}  // namespace ZelWebService
}  // namespace zel
