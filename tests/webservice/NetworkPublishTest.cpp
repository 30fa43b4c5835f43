// Publishing, file-relation, translation and file-deletion operations against the scripted
// service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "ZelLogging/Testing.h"
#include "ZelWebServiceFiles.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using http::ZELHTTPRelatedDatasetInfo;
using test::BodyJson;
using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::JsonOf;
using test::ScriptedAnswer;

// Runs publishing, file-relation, translation and deletion operations against scripted HTTP
// answers and checks the returned flag, the request that left and the error lines logged. A test
// first scripts answers for a method and path, then calls the operation and reads the request back
// from the service. The script has to be in place before the call, and tests that loop over cases
// script the path again for each row. Argument checks go through a shared helper that takes
// callables expecting just an ErrorCode. Output vectors start with an entry already in them, where
// it matters, to tell appending from replacing.
class PublishOperations : public test::ServiceFixture {};

// The result is the JSON boolean in "data", and it counts only with status 200. The string "true"
// is not converted: it gives false and two log lines, the missing field first and then the code.
// With status 500 a true "data" is ignored and just the code line appears.
TEST_F(PublishOperations, MarkPublishReturnsTheBooleanData) {
    const char path[] = "/project/datasets/d1/3/markPublish";
    const std::wstring codeLine = L"ZelWebService::MarkPublish - code:";
    const struct {
        ScriptedAnswer answer;
        bool result;
        // Expected error lines in the order they are logged; an empty list means the call must log
        // nothing, as for a plain false answer.
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"data": true})"), true, {}},
        {ScriptedAnswer::Json(200, R"({"data": false})"), false, {}},
        {ScriptedAnswer::Json(200, R"({"data": "true"})"),
         false,
         {L"[ZelWebService::MarkPublish] boolean field data not found", codeLine + L"200"}},
        {ScriptedAnswer::Json(500, R"({"data": true})"), false, {codeLine + L"500"}},
    };
    for (const auto& c : cases) {
        // Without this the lines of one row would still be captured in the next, so the 500 row
        // would also show the two lines from the "true" string row.
        logging::ClearCapture();
        Service().Script("POST", path, c.answer);
        ErrorCode err;
        EXPECT_EQ(ZelWebService::MarkPublish(err, "d1", 3, L"发布说明"), c.result) << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
        const auto sent = Service().LastRequest();
        EXPECT_EQ(sent->target, path);
        // The dataset id and version travel in the path alone; the body holds nothing but the
        // description.
        EXPECT_EQ(BodyJson(*sent), JsonOf(R"({"description": "发布说明"})"));
    }
}

TEST_F(PublishOperations, TranslationTriggerChecksItsArguments) {
    const auto trigger = [](std::string dsId, int version) {
        // Captures by value because the returned callable outlives the parameters of the outer
        // lambda.
        return [dsId, version](ErrorCode& err) {
            return ZelWebService::TriggerVistexTranslateWorkerByUploadJob(err, dsId, version,
                                                                          L"svf");
        };
    };
    ExpectRefusedLocally(Service(),
                         {{"no dataset", trigger("", 2)},
                          {"negative version", trigger("d1", -1)},
                          {"neither", trigger("", -5)}},
                         {ErrorValue::FAILED, L"dsId is empty or dsVersion < 0"});
    // This refusal is reported through the error object alone, with no log line.
    EXPECT_TRUE(ErrorLines().empty());
}

// The two scripted answers are used in order, 200 for the first call and 202 for the second.
// Although 202 is a success code in HTTP, the operation returns false for it and logs the code.
TEST_F(PublishOperations, TranslationTriggerPostsToTheViewingService) {
    Service().Script("POST", "/vxproxy/v1/upload",
                     {ScriptedAnswer::Json(200, "{}"), ScriptedAnswer::Json(202, "{}")});
    ErrorCode err;
    // Version 0 is the lowest one accepted, since the argument check refuses only negative
    // versions.
    EXPECT_TRUE(ZelWebService::TriggerVistexTranslateWorkerByUploadJob(err, "数据集", 0, L"svf"));
    EXPECT_EQ(BodyJson(*Service().LastRequest()),
              JsonOf(R"({"dataSetId": "数据集", "versionId": 0, "toType": "svf"})"));
    EXPECT_FALSE(ZelWebService::TriggerVistexTranslateWorkerByUploadJob(err, "d1", 1, L"svf"));
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{
                  L"ZelWebService::TriggerVistexTranslateWorkerByUploadJob - code:202"});
}

// On failure the log line carries the answer's text after the code, so a 500 with "binding failed"
// ends in "message: binding failed".
TEST_F(PublishOperations, FileDatasetRelationship) {
    Service().Script(
        "POST", "/project/dataset/dwg/binding",
        {ScriptedAnswer::Json(200, "{}"), ScriptedAnswer::Text(500, "binding failed")});
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::CreateFileDatasetRelationship(err, "d1", 2, "w1", 5));
    EXPECT_EQ(BodyJson(*Service().LastRequest()),
              JsonOf(R"({"datasetId": "d1", "datasetVersion": 2, "dwgId": "w1",
                         "dwgVersion": 5})"));
    EXPECT_FALSE(ZelWebService::CreateFileDatasetRelationship(err, "d1", 2, "w1", 5));
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"ZelWebService::CreateFileDatasetRelationship - code:500 "
                                        L"message: binding failed"});
}

// Results are added behind what the vector already holds, linked datasets first and the main one
// last, although the answer lists the main one first. One kept entry plus l1 plus m gives three.
TEST_F(PublishOperations, RelatedDatasetsAreAppendedMainLast) {
    Service().Script("GET", "/project/dwg/w1/version/2/bind-info",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {
                         "mainDataset": {"datasetId": "m", "datasetName": "主", "datasetVersion": 4},
                         "linkedDatasets": [{"datasetId": "l1", "displayVersion": "V1"}]}})"));
    ErrorCode err;
    std::vector<ZELHTTPRelatedDatasetInfo> result(1);
    result[0].datasetId = L"kept";
    EXPECT_TRUE(ZelWebService::QueryFileRelatedDatasets(err, "w1", 2, result));
    EXPECT_EQ(Service().LastRequest()->method, "GET");
    // Has to be an ASSERT, as the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].datasetId, L"kept");
    EXPECT_EQ(result[1].datasetId, L"l1");
    EXPECT_EQ(result[1].displayVersion, L"V1");
    EXPECT_FALSE(result[1].mainDataset);
    EXPECT_EQ(result[2].datasetName, L"主");
    EXPECT_EQ(result[2].datasetVersion, 4);
    EXPECT_TRUE(result[2].mainDataset);
}

// Two kinds of failure are covered: status 200 with an envelope code other than 10000, and a plain
// 500. The first answer does contain a main dataset, so an unchanged vector shows that the
// envelope code is tested before anything is appended. That answer has no message text, and its
// log line ends in "null".
TEST_F(PublishOperations, RelatedDatasetsFailuresAppendNothing) {
    const struct {
        ScriptedAnswer answer;
        std::wstring log;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 20001, "data": {"mainDataset": {}}})"),
         L"ZelWebService::QueryFileRelatedDatasets - response is not normal: null"},
        {ScriptedAnswer::Text(500, "busy"),
         L"ZelWebService::QueryFileRelatedDatasets - code:500 message: busy"},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", "/project/dwg/w1/version/2/bind-info", c.answer);
        ErrorCode err;
        std::vector<ZELHTTPRelatedDatasetInfo> result(1);
        EXPECT_FALSE(ZelWebService::QueryFileRelatedDatasets(err, "w1", 2, result));
        // Still one entry, so a failure neither clears the caller's vector nor adds to it.
        EXPECT_EQ(result.size(), 1u);
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{c.log});
    }
}

// Retrying an appending operation is correct only if failed attempts leave the vector alone. Here
// a 503 and a dropped connection come before the good answer, and the result is l1 and l2 once
// each.
TEST_F(PublishOperations, RelatedDatasetsRetriedAppendOnce) {
    Service().Script("GET", "/project/dwg/w1/version/2/bind-info",
                     {ScriptedAnswer::Json(503, "{}"), ScriptedAnswer::Dropped(),
                      ScriptedAnswer::Json(200, R"({"code": 10000, "data": {
                          "linkedDatasets": [{"datasetId": "l1"}, {"datasetId": "l2"}]}})")});
    ErrorCode err;
    std::vector<ZELHTTPRelatedDatasetInfo> result;
    EXPECT_TRUE(http::SendNormalRequestWithRetry(&ZelWebService::QueryFileRelatedDatasets, false,
                                                 err, std::string("w1"), 2, result));
    // Three requests show that both the error status and the dropped connection led to another
    // attempt.
    EXPECT_EQ(Service().RequestCount(), 3u);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1].datasetId, L"l2");
}

// One empty id is enough for a refusal, and both cases expect the same error, which has a third
// text besides code and message.
TEST_F(PublishOperations, DeleteFileNeedsBothIds) {
    const auto deletion = [](std::wstring projectId, std::wstring fileId) {
        return [projectId, fileId](ErrorCode& err) {
            return ZelWebService::DeleteFileByFileId(err, projectId, fileId);
        };
    };
    ExpectRefusedLocally(
        Service(), {{"no project", deletion(L"", L"f1")}, {"no file", deletion(L"p1", L"")}},
        {ErrorValue::INVALID_PARAMETER, L"projectId or fileId is empty.", L"ParameterError"});
}

// A 204 gives false just like a 404, so a caller can't treat every 2xx answer as a completed
// deletion.
TEST_F(PublishOperations, DeleteFileIsTrueOnlyFor200) {
    const std::pair<ScriptedAnswer, bool> cases[] = {
        {ScriptedAnswer::Empty(200), true},
        {ScriptedAnswer::Empty(204), false},
        {ScriptedAnswer::Json(404, "{}"), false},
    };
    for (const auto& [answer, result] : cases) {
        // The slash in the id "f/1" must arrive as %2F; unescaped it would split the id into two
        // path segments.
        Service().Script("DELETE", "/project/projects/p1/files/f%2F1", answer);
        ErrorCode err;
        EXPECT_EQ(ZelWebService::DeleteFileByFileId(err, L"p1", L"f/1"), result) << answer.status;
        EXPECT_EQ(Service().LastRequest()->method, "DELETE");
    }
    // The capture isn't cleared between rows, so this one check covers all three: even the 404
    // logs nothing.
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace zel
