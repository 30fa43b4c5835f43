// Requests that change data (POST, PUT, DELETE) never go out with an id filled empty into their
// path: the empty segment would address the collection or another resource.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "TransferHandlerDouble.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

namespace ws = ZelWebService;
using test::ExpectGenericFailure;

struct EmptyIdCase {
    std::string operation;
    std::wstring emptyId;
    std::function<bool(ErrorCode& err)> call;
};

class EmptyIdTest : public test::SingleAttemptFixture {};

TEST_F(EmptyIdTest, ChangingRequestsWithAnEmptyPathIdAreRefusedBeforeSending) {
    http::ZELHTTPAcquireDataSetUploadIdResponse permission;
    std::string token;
    std::wstring newId;
    const std::wstring doc = L"{}";
    const auto noHandler = std::shared_ptr<ZelCallbackContext>();
    const EmptyIdCase cases[] = {
        {"AddBuildingItem", L"projectId",
         [&](ErrorCode& err) { return ws::AddBuildingItem(err, newId, L"", 1, doc); }},
        {"UpdateBuildingItem", L"subItemId",
         [&](ErrorCode& err) { return ws::UpdateBuildingItem(err, L"p", 1, L"", doc); }},
        {"DeleteBuildingItem", L"projectId",
         [&](ErrorCode& err) { return ws::DeleteBuildingItem(err, L"", 1, L"s"); }},
        {"AddComponentsWithIds", L"projectId",
         [&](ErrorCode& err) {
             return ws::AddComponentsWithIds(err, {{L"a", L"1"}}, L"");
         }},
        {"CreateProjectItemConfig", L"subItemId",
         [&](ErrorCode& err) {
             return ws::CreateProjectItemConfig(err, L"", ConfigType::SubItem, doc, L"p");
         }},
        {"MarkMessageByGivenStatus", L"type",
         [&](ErrorCode& err) { return ws::MarkMessageByGivenStatus(err, 7, L"", L"read"); }},
        {"ApplyForReadDataset", L"dsId",
         [&](ErrorCode& err) { return ws::ApplyForReadDataset(err, "", token, permission); }},
        {"ReleaseDatasetPermissionMonitor", L"token",
         [&](ErrorCode& err) { return ws::ReleaseDatasetPermissionMonitor(err, "", permission); }},
        {"ReleaseDatasetPermissionMonitorForce", L"token",
         [&](ErrorCode& err) { return ws::ReleaseDatasetPermissionMonitorForce(err, L""); }},
        {"MarkPublish", L"dsId", [&](ErrorCode& err) { return ws::MarkPublish(err, "", 1, L"d"); }},
        {"CreateVersionWithMetaInfo", L"datasetId",
         [&](ErrorCode& err) {
             return ws::CreateVersionWithMetaInfo(err, "", 1, true, L"d", L"m");
         }},
        {"UpsertDatasetMeta", L"versionId",
         [&](ErrorCode& err) {
             return ws::UpsertDatasetMeta(err, static_cast<DatasetMetaKey>(0), L"v", L"");
         }},
        {"DeleteTemplate", L"templateId",
         [&](ErrorCode& err) { return ws::DeleteTemplate(err, L""); }},
        {"AcquireDownloadAuthorityAsync", L"fileId",
         [&](ErrorCode& err) { return ws::AcquireDownloadAuthorityAsync(err, L"", 1, noHandler); }},
        {"AcquireDownloadAuthorityAsyncForModuleFile", L"spaceTypeParameter",
         [&](ErrorCode& err) {
             return ws::AcquireDownloadAuthorityAsyncForModuleFile(err, L"[]", L"r", L"s", L"",
                                                                   noHandler);
         }},
        {"SignModuleUploadUrl", L"resourceType",
         [&](ErrorCode& err) {
             return ws::SignModuleUploadUrl(err, L"s", L"p", L"", L"f", L"m", noHandler);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        ErrorCode err;
        EXPECT_FALSE(c.call(err));
        ExpectGenericFailure(err, ErrorValue::FAILED, c.emptyId + L" is empty");
    }
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(EmptyIdTest, AnAsynchronousRefusalTellsTheHandler) {
    auto handler = std::make_shared<test::RecordingHandler>();
    ErrorCode err;

    EXPECT_FALSE(ws::AcquireDownloadAuthorityAsync(err, L"", 3, test::ContextFor(handler)));

    test::ExpectOneFailedReport(*handler, {400, std::nullopt, L"fileId is empty"});
    EXPECT_EQ(Service().RequestCount(), 0u);
}

}  // namespace
}  // namespace zel
