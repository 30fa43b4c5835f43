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
using test::ExpectRefusedLocally;
using test::Refusal;
using test::RefusedCase;

// Calls web service functions with one required path value left empty and expects each call to
// fail on the client, with a message naming that value. The first test runs a table of calls
// through a shared checker, pairing each with the error it must produce. The second takes one
// asynchronous call from that table and gives it a real handler, to check that the refusal also
// reaches the callback and that the service double has counted no request.
class EmptyIdTest : public test::SingleAttemptFixture {};

TEST_F(EmptyIdTest, ChangingRequestsWithAnEmptyPathIdAreRefusedBeforeSending) {
    // The lambdas below capture these locals by reference, so they must stay alive until the table
    // has been run. They are shared between cases; none is reset from one case to the next.
    http::ZELHTTPAcquireDataSetUploadIdResponse permission;
    std::string token;
    std::wstring newId;
    const std::wstring doc = L"{}";
    // A null handler, so for the asynchronous calls in the table the refusal can show only through
    // the call itself and its ErrorCode.
    const auto noHandler = std::shared_ptr<ZelCallbackContext>();
    // In each row the value under test is the empty one and the other path values are filled, so
    // the expected message can come only from the check on that argument. A new row should keep to
    // this: with two empty ids, the result would depend on which is checked first.
    const std::vector<RefusedCase> cases = {
        {"AddBuildingItem",
         [&](ErrorCode& err) { return ws::AddBuildingItem(err, newId, L"", 1, doc); },
         Refusal{ErrorValue::FAILED, L"projectId is empty"}},
        {"UpdateBuildingItem",
         [&](ErrorCode& err) { return ws::UpdateBuildingItem(err, L"p", 1, L"", doc); },
         Refusal{ErrorValue::FAILED, L"subItemId is empty"}},
        {"DeleteBuildingItem",
         [&](ErrorCode& err) { return ws::DeleteBuildingItem(err, L"", 1, L"s"); },
         Refusal{ErrorValue::FAILED, L"projectId is empty"}},
        {"AddComponentsWithIds",
         [&](ErrorCode& err) {
             // The map holds one entry, so the refusal has to come from the empty project id and
             // not from having nothing to add.
             return ws::AddComponentsWithIds(err, {{L"a", L"1"}}, L"");
         },
         Refusal{ErrorValue::FAILED, L"projectId is empty"}},
        {"CreateProjectItemConfig",
         [&](ErrorCode& err) {
             // The project id is the last argument here and is filled with "p"; the empty first
             // argument is the item id, hence subItemId in the message.
             return ws::CreateProjectItemConfig(err, L"", ConfigType::SubItem, doc, L"p");
         },
         Refusal{ErrorValue::FAILED, L"subItemId is empty"}},
        {"MarkMessageByGivenStatus",
         [&](ErrorCode& err) { return ws::MarkMessageByGivenStatus(err, 7, L"", L"read"); },
         Refusal{ErrorValue::FAILED, L"type is empty"}},
        {"ApplyForReadDataset",
         [&](ErrorCode& err) { return ws::ApplyForReadDataset(err, "", token, permission); },
         Refusal{ErrorValue::FAILED, L"dsId is empty"}},
        {"ReleaseDatasetPermissionMonitor",
         [&](ErrorCode& err) { return ws::ReleaseDatasetPermissionMonitor(err, "", permission); },
         Refusal{ErrorValue::FAILED, L"token is empty"}},
        {"ReleaseDatasetPermissionMonitorForce",
         [&](ErrorCode& err) { return ws::ReleaseDatasetPermissionMonitorForce(err, L""); },
         Refusal{ErrorValue::FAILED, L"token is empty"}},
        {"MarkPublish", [&](ErrorCode& err) { return ws::MarkPublish(err, "", 1, L"d"); },
         Refusal{ErrorValue::FAILED, L"dsId is empty"}},
        {"CreateVersionWithMetaInfo",
         [&](ErrorCode& err) {
             return ws::CreateVersionWithMetaInfo(err, "", 1, true, L"d", L"m");
         },
         Refusal{ErrorValue::FAILED, L"datasetId is empty"}},
        {"UpsertDatasetMeta",
         [&](ErrorCode& err) {
             return ws::UpsertDatasetMeta(err, static_cast<DatasetMetaKey>(0), L"v", L"");
         },
         Refusal{ErrorValue::FAILED, L"versionId is empty"}},
        {"DeleteTemplate", [&](ErrorCode& err) { return ws::DeleteTemplate(err, L""); },
         Refusal{ErrorValue::FAILED, L"templateId is empty"}},
        {"AcquireDownloadAuthorityAsync",
         [&](ErrorCode& err) { return ws::AcquireDownloadAuthorityAsync(err, L"", 1, noHandler); },
         Refusal{ErrorValue::FAILED, L"fileId is empty"}},
        {"AcquireDownloadAuthorityAsyncForModuleFile",
         [&](ErrorCode& err) {
             // "[]" is an empty JSON array but not an empty string, so only the fourth argument is
             // blank.
             return ws::AcquireDownloadAuthorityAsyncForModuleFile(err, L"[]", L"r", L"s", L"",
                                                                   noHandler);
         },
         Refusal{ErrorValue::FAILED, L"spaceTypeParameter is empty"}},
        {"SignModuleUploadUrl",
         [&](ErrorCode& err) {
             return ws::SignModuleUploadUrl(err, L"s", L"p", L"", L"f", L"m", noHandler);
         },
         Refusal{ErrorValue::FAILED, L"resourceType is empty"}},
    };
    ExpectRefusedLocally(Service(), cases);
}

TEST_F(EmptyIdTest, AnAsynchronousRefusalTellsTheHandler) {
    auto handler = std::make_shared<test::RecordingHandler>();
    ErrorCode err;

    // The caller learns of the refusal twice: through the false result here and through the
    // handler report checked next.
    EXPECT_FALSE(ws::AcquireDownloadAuthorityAsync(err, L"", 3, test::ContextFor(handler)));

    // Exactly one report is expected, carrying the same text as the table row for this call. The
    // 400 is produced locally, since no request goes out that a server could answer.
    test::ExpectOneFailedReport(*handler, {400, std::nullopt, L"fileId is empty"});
    EXPECT_EQ(Service().RequestCount(), 0u);
}

}  // namespace
}  // namespace zel
