// The share functions of namespace HttpClient: a team's share records, a record's datasets, a
// folder's linked team and the resources a visitor may reach.

#include <memory>
#include <string>
#include <vector>

#include "HttpClientServices.h"
#include "ZelLogging/ILogManager.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace HttpClient {

namespace {

std::string QualifiedName(const char* function) {
    return std::string("zel::HttpClient::") + function;
}

}  // namespace

std::vector<std::shared_ptr<ShareRecord>> getShareRecordByTeamId(const std::wstring& teamId,
                                                                 ErrorCode& err) {
    using Records = std::vector<std::shared_ptr<ShareRecord>>;
    return ApiImplementationGuard(
        ZEL_API_SITE(QualifiedName("getShareRecordByTeamId")), err, Records(), [&] {
            std::vector<http::ZELHTTPShareRecord> received;
            Records records;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::getShareRecordByTeamId, false,
                                                  err, teamId, received)) {
                return records;
            }
            records.reserve(received.size());
            for (const auto& record : received) {
                records.push_back(std::make_shared<ShareRecord>(
                    record.id, record.shareId, record.consumedId, record.name, record.status));
            }
            return records;
        });
}

std::vector<std::shared_ptr<ShareContents>> getShareContentById(const std::wstring& shareRecordId,
                                                                ErrorCode& err) {
    using Contents = std::vector<std::shared_ptr<ShareContents>>;
    return ApiImplementationGuard(
        ZEL_API_SITE(QualifiedName("getShareContentById")), err, Contents(), [&] {
            std::vector<http::ZELHTTPShareContent> received;
            Contents contents;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::getShareContentById, false, err,
                                                  shareRecordId, received)) {
                return contents;
            }
            contents.reserve(received.size());
            for (const auto& content : received) {
                contents.push_back(
                    std::make_shared<ShareContents>(content.id, content.name, content.versions));
            }
            return contents;
        });
}

std::wstring getTeamIdByFolderId(const std::wstring& folderId, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE(QualifiedName("getTeamIdByFolderId")), err, std::wstring(), [&] {
            std::wstring teamId;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::getTeamIdByFolderId, false, err,
                                                  folderId, teamId)) {
                ILogManager::Get()->Error(
                    L"HttpClient::getTeamIdByFolderId ZelWebService::getTeamIdByFolderId error");
            }
            return teamId;
        });
}

std::vector<std::wstring> getResourceId(const std::wstring& visitorId, ZELSubjectType subjectType,
                                        ZELResourceType resourceType, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE(QualifiedName("getResourceId")), err, std::vector<std::wstring>(), [&] {
            std::vector<std::wstring> resourceIds;
            if (!http::SendNormalRequestWithRetry(&ZelWebService::getResourceId, false, err,
                                                  visitorId, subjectType, resourceType,
                                                  resourceIds)) {
                ILogManager::Get()->Error(
                    L"HttpClient::getResourceId ZelWebService::getResourceId error");
            }
            return resourceIds;
        });
}

}  // namespace HttpClient
}  // namespace zel
