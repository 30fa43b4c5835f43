/*
 * Asks the project service for archive packages, their versions, unit versions and standard codes.
 * Each operation builds a path and a body and hands them, with the matching payload reader, to one
 * shared helper that sends the request and fills the caller's envelope. Arguments that are checked
 * are checked before anything is sent, and a refusal returns through the common refusal call.
 */
#include <utility>

#include "ZelNetwork/ZelWebService.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "webservice/NetworkArchives.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/RequestCore.h"
#include "webservice/ServiceAnswer.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelWebService {

namespace rc = core;

namespace {

using web::http::methods;

// An argument check's refusal: only its line, nothing assigned.
rc::ArgumentRefusal ArchiveArgumentRefusal(const wchar_t* operation, const wchar_t* argument) {
    return {0,
            {},
            {},
            rc::EmptyArgumentLine(std::wstring(L"[ZELSDK]ZelWebService::") + operation + L"()",
                                  argument)};
}

// Sends the request under "project" and reads its 200 answer into a fresh envelope with
// `reader`; `out` is replaced by it only when the reader accepts the answer. Nothing is logged.
template <typename Ack, typename Reader>
bool ReadArchiveAck(ErrorCode& err, const web::http::method& method, const std::wstring& path,
                    web::json::value body, Reader reader, Ack& out) {
    // The path is used as given, so any placeholder in it must be filled before this call.
    const auto answer = rc::ReadAnswer(
        rc::ServiceRequest(ServiceKey::Project, method, path).Body(std::move(body)).Send(err),
        rc::Answer::QuietWholeBody);
    Ack read;
    // The order matters: the payload is read only when the answer was accepted, and the reader's
    // verdict then decides the return value.
    if (!answer || !reader(answer.Payload(), read)) {
        return false;
    }
    // The reader filled a separate envelope, so on any false return `out` still holds what the
    // caller had in it, with no half-read mix.
    out = std::move(read);
    return true;
}

}  // namespace

bool GetArchivePackageListByProjectId(ErrorCode& err, const std::wstring& projectId,
                                      http::ZELHTTPPayloadArchivePackageAck& packages) {
    constexpr const wchar_t* kOperation = L"GetArchivePackageListByProjectId";
    if (projectId.empty()) {
        return rc::RefuseArgument(err, ArchiveArgumentRefusal(kOperation, L"projectId"));
    }
    // Checked after the project id, so when both are missing the refusal names projectId. The
    // other operations here make no such check of their own.
    if (!GetCurrentUserInfo()) {
        return rc::RefuseArgument(err, ArchiveArgumentRefusal(kOperation, L"zelUserInfo"));
    }
    const auto path =
        rc::RequestPath(Endpoint::ProjectArchivePackages).Fill(L"{projectId}", projectId).Text();
    // A GET has nothing to send, so a null JSON value stands in for the body the helper expects.
    return ReadArchiveAck(err, methods::GET, path, web::json::value::null(),
                          ZelPayloadProcessor::CreateArchivePackageAckByJson, packages);
}

// The ids form the whole body as a bare JSON array, not an object: "p1" and "p2" go out as
// ["p1","p2"]. An empty list is refused before any request.
bool GetArchiveUnitListByArchivePackageId(ErrorCode& err,
                                          const std::vector<std::wstring>& packageIds,
                                          http::ZELHTTPPayloadArchivePackageVersionAck& versions) {
    if (packageIds.empty()) {
        return rc::RefuseArgument(
            err, ArchiveArgumentRefusal(L"GetArchiveUnitListByArchivePackageId", L"packageId"));
    }
    return ReadArchiveAck(err, methods::POST, Endpoint::ArchivePackageVersionsSearch,
                          rc::JsonArray(packageIds, rc::JsonString),
                          ZelPayloadProcessor::CreateArchivePackageVersionAckByJson, versions);
}

// Follows the same course as the package search, with unit ids in the array and its own endpoint
// and reader.
bool GetArchiveUnitVersionById(ErrorCode& err, const std::vector<std::wstring>& unitIds,
                               http::ZELHTTPPayloadArchiveUnitVersionAck& versions) {
    if (unitIds.empty()) {
        return rc::RefuseArgument(err,
                                  ArchiveArgumentRefusal(L"GetArchiveUnitVersionById", L"UnitId"));
    }
    return ReadArchiveAck(err, methods::POST, Endpoint::IntegratePackageVersionsSearch,
                          rc::JsonArray(unitIds, rc::JsonString),
                          ZelPayloadProcessor::CreateArchiveUnitVersionAckByJson, versions);
}

// The ids go out as JSON numbers, so 7 and 12 become [7,12]. There is no check for an empty list
// here: it is sent as [], and the answer decides the outcome.
bool GetArchiveUnitStandardCode(ErrorCode& err, const std::vector<int>& versionIds,
                                http::ZELHTTPPayloadArchiveUnitStandardCodeAck& codes) {
    return ReadArchiveAck(err, methods::POST, Endpoint::IntegratePackageStandardCodes,
                          rc::JsonArray(versionIds, rc::JsonInteger),
                          ZelPayloadProcessor::CreateArchiveUnitStandardCodeAckByJson, codes);
}

}  // namespace ZelWebService
}  // namespace zel
