// The share functions of namespace HttpClient: a team's share records, a record's datasets, a
// folder's linked team and the resources a visitor may reach.

#include <memory>
#include <string>
#include <vector>

#include "HttpClientServices.h"
#include "ZelLogging/ILogManager.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkShares.h"

namespace zel {
namespace HttpClient {

namespace {

// Builds the full function name at run time, so every entry point below reports its site with the
// same prefix.
std::string QualifiedName(const char* function) {
    return std::string("zel::HttpClient::") + function;
}

// One object per item of a retried list operation's answer, in answer order; none when the
// operation failed.
template <typename Object, typename Payload, typename Make>
std::vector<std::shared_ptr<Object>> ObjectsOfAnswer(
    bool (*operation)(ErrorCode&, const std::wstring&, std::vector<Payload>&),
    const std::wstring& key, ErrorCode& err, Make make) {
    // The operation fills this vector of wire payloads; callers see only the objects made from it.
    std::vector<Payload> received;
    std::vector<std::shared_ptr<Object>> objects;
    // The result is still empty here. An answer without items gives the same empty vector, so the
    // result alone cannot tell failure from nothing found.
    if (!http::SendNormalRequestWithRetry(operation, false, err, key, received)) {
        return objects;
    }
    // The final size is known, so one reservation avoids regrowing the vector in the loop.
    objects.reserve(received.size());
    for (const auto& payload : received) {
        objects.push_back(make(payload));
    }
    return objects;
}

}  // namespace

// Object is named explicitly in the call below because it appears only in the helper's return type
// and cannot be deduced. Payload and Make follow from the operation and the lambda.
std::vector<std::shared_ptr<ShareRecord>> getShareRecordByTeamId(const std::wstring& teamId,
                                                                 ErrorCode& err) {
    using Records = std::vector<std::shared_ptr<ShareRecord>>;
    return ApiImplementationGuard(
        ZEL_API_SITE(QualifiedName("getShareRecordByTeamId")), err, Records(), [&] {
            return ObjectsOfAnswer<ShareRecord>(
                &ZelWebService::getShareRecordByTeamId, teamId, err,
                [](const http::ZELHTTPShareRecord& record) {
                    // The five texts are all wide strings, so their order has to match the
                    // ShareRecord constructor by hand; the compiler would accept a swap.
                    return std::make_shared<ShareRecord>(
                        record.id, record.shareId, record.consumedId, record.name, record.status);
                });
        });
}

// Takes the id of a share record, not of a team. It follows the same path as
// getShareRecordByTeamId, with a different operation and a different conversion.
std::vector<std::shared_ptr<ShareContents>> getShareContentById(const std::wstring& shareRecordId,
                                                                ErrorCode& err) {
    using Contents = std::vector<std::shared_ptr<ShareContents>>;
    return ApiImplementationGuard(ZEL_API_SITE(QualifiedName("getShareContentById")), err,
                                  Contents(), [&] {
                                      return ObjectsOfAnswer<ShareContents>(
                                          &ZelWebService::getShareContentById, shareRecordId, err,
                                          [](const http::ZELHTTPShareContent& content) {
                                              // The version list is copied into the object, so it
                                              // stays valid after the received payloads are
                                              // destroyed.
                                              return std::make_shared<ShareContents>(
                                                  content.id, content.name, content.versions);
                                          });
                                  });
}

// Fetches one text instead of a list, so it calls the retry helper directly and skips
// ObjectsOfAnswer.
std::wstring getTeamIdByFolderId(const std::wstring& folderId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE(QualifiedName("getTeamIdByFolderId")), err, std::wstring(), [&] {
            std::wstring teamId;
            // A failure is logged but does not leave early. The function then returns teamId as it
            // stands, which is empty unless the operation wrote to it.
            if (!http::SendNormalRequestWithRetry(&ZelWebService::getTeamIdByFolderId, false, err,
                                                  folderId, teamId)) {
                ILogManager::Get()->Error(
                    L"HttpClient::getTeamIdByFolderId ZelWebService::getTeamIdByFolderId error");
            }
            return teamId;
        });
}

// Subject and resource type are passed on as enum values, without a translation to text here. An
// empty result may mean that the call failed or that nothing was listed, so the size alone is no
// proof of success.
std::vector<std::wstring> getResourceId(const std::wstring& visitorId, ZELSubjectType subjectType,
                                        ZELResourceType resourceType, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE(QualifiedName("getResourceId")), err, std::vector<std::wstring>(), [&] {
            // Declared inside the lambda, so each run of the lambda starts with an empty list.
            std::vector<std::wstring> resourceIds;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::getResourceId, false, err,
                                                  visitorId, subjectType, resourceType,
                                                  resourceIds)) {
                ILogManager::Get()->Error(
                    L"HttpClient::getResourceId ZelWebService::getResourceId error");
            }
            // Reached on success and on failure alike; the ids need no conversion, so the filled
            // vector is the result itself.
            return resourceIds;
        });
}

}  // namespace HttpClient
}  // namespace zel
