// Folder and dataset operations against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <functional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using http::ZELHTTPPayloadDataSet;
using http::ZELHTTPPayloadFolder;
using test::BodyJson;
using test::ErrorLines;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::JsonOf;
using test::kOnlyLogged;
using test::Refusal;
using test::RefusedCase;
using test::ScriptedAnswer;

// Runs the folder, dataset and authorization calls of ZelWebService against a scripted HTTP
// service and checks the request sent, the output argument and the error lines in the captured
// log. Typically a test scripts an answer for a method and path, preloads the output with
// recognisable values, makes the call and compares, so that an untouched output can be told from a
// filled one. Tables of cases script the same path again on each round and clear the log capture
// first, because both outlive a single call. Two tests also go through the retry wrapper, to show
// what becomes of an exception and of a dropped connection.
const char kTwoFolders[] = R"([
    {"id": "f1", "name": "结构", "folderType": "normal", "parentId": "root", "projectId": "p1",
     "teamId": "t1"},
    {"id": "f2", "name": "建筑"}])";

// The records carry the ids old1 and old2, so a test that still finds these ids afterwards knows
// that the call did not write to its list.
std::vector<ZELHTTPPayloadFolder> TwoOldFolders() {
    return test::TwoOldRecords<ZELHTTPPayloadFolder>();
}

class FolderOperations : public test::ServiceFixture {};

// ----- Argument checks ---------------------------------------------------------------------

TEST_F(FolderOperations, EmptyIdentifiersAreRefusedWithoutARequest) {
    std::vector<ZELHTTPPayloadFolder> folders = TwoOldFolders();
    ZELHTTPPayloadFolder folder;
    ZELHTTPPayloadDataSet created;
    // The error value differs between calls for the same kind of mistake: an empty project id
    // gives FAILED from GetAllFoldersByProject but INVALID_PARAMETER from GetRootFolderOfProject.
    // The lambdas hold the outputs by reference, so those variables must outlive the table.
    const std::vector<RefusedCase> cases = {
        {"GetAllFoldersByProject",
         [&](ErrorCode& err) { return ZelWebService::GetAllFoldersByProject(err, L"", folders); },
         Refusal{ErrorValue::FAILED, L"invalid projectId", L"GenericError"}},
        {"GetRootFolderOfProject",
         [&](ErrorCode& err) { return ZelWebService::GetRootFolderOfProject(err, L"", folder); },
         Refusal{ErrorValue::INVALID_PARAMETER, L"invalid projectId", L"GenericError"}},
        {"GetSubFoldersOfParentFolder",
         [&](ErrorCode& err) {
             return ZelWebService::GetSubFoldersOfParentFolder(err, L"", true, folders);
         },
         Refusal{ErrorValue::INVALID_PARAMETER, L"invalid parent folder id", L"GenericError"}},
        {"CreateDataset without name",
         [&](ErrorCode& err) {
             ZELHTTPPayloadDataSet request;
             request.folderId = L"f1";
             return ZelWebService::CreateDataset(err, request, created);
         },
         Refusal{ErrorValue::FAILED, L"Invalid name or teamId", L"GenericError"}},
        {"CreateDataset without folder or team",
         [&](ErrorCode& err) {
             // A name and an owner are not enough: the owner does not stand in for a folder or a
             // team. The message is the same as for a missing name, so it cannot tell the two
             // cases apart.
             ZELHTTPPayloadDataSet request;
             request.name = L"模型";
             request.ownerId = L"u1";
             return ZelWebService::CreateDataset(err, request, created);
         },
         Refusal{ErrorValue::FAILED, L"Invalid name or teamId", L"GenericError"}},
    };
    ExpectRefusedLocally(Service(), cases);
    // These refusals are reported through the error code alone and leave no error line, unlike the
    // authorization call in the next test.
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(test::IdsOf(folders), (std::vector<std::wstring>{L"old1", L"old2"}));
}

TEST_F(FolderOperations, AuthorizationArgumentsAreLoggedWithoutError) {
    auto permission = web::json::value::string(ZSTR("before"));
    // The inner lambda copies both ids because it runs after the outer call has returned and its
    // parameters are gone. The permission is held by reference, so one variable shows whether
    // either refused call wrote to it.
    const auto authorization = [&permission](std::wstring projectId, std::wstring userId) {
        return [&permission, projectId, userId](ErrorCode& err) {
            return ZelWebService::GetAuthorizationOfUserInProject(err, permission, projectId,
                                                                  userId);
        };
    };
    ExpectRefusedLocally(
        Service(), {{"no project", authorization(L"", L"u1"), kOnlyLogged,
                     std::vector<std::wstring>{
                         L"[ZELSDK]IsProjectConfigCanBeChangedByUser未正常执行：projectId为空"}},
                    {"no user", authorization(L"p1", L""), kOnlyLogged,
                     std::vector<std::wstring>{
                         L"[ZELSDK]IsProjectConfigCanBeChangedByUser未正常执行：userId为空"}}});
    EXPECT_EQ(permission.as_string(), ZSTR("before"));
}

// ----- Folders -----------------------------------------------------------------------------

TEST_F(FolderOperations, AllFoldersReplaceTheListWithTheAnswer) {
    Service().Script("GET", "/project/folder/byproject", ScriptedAnswer::Json(200, kTwoFolders));
    ErrorCode err;
    // The list starts with two records and the answer brings two. A final size of 2 rules out
    // appending, which would give 4, and the id f1 rules out a list that was left as it was.
    auto folders = TwoOldFolders();
    EXPECT_TRUE(ZelWebService::GetAllFoldersByProject(err, L"p1", folders));
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->target, "/project/folder/byproject?projectId=p1");
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].id, L"f1");
    EXPECT_EQ(folders[0].name, L"结构");
    EXPECT_EQ(folders[0].folderType, L"normal");
    EXPECT_EQ(folders[0].parentId, L"root");
    EXPECT_EQ(folders[0].projectId, L"p1");
    EXPECT_EQ(folders[0].teamId, L"t1");
    // The second entry of the answer has only an id and a name, so this also shows that missing
    // members do not make the reader reject the list.
    EXPECT_EQ(folders[1].name, L"建筑");
    EXPECT_FALSE(err.GetCategory());
}

TEST_F(FolderOperations, FolderListAnswersThatLeaveTheListAlone) {
    // An empty array, bare or under "data", is a success that keeps the old records, so a caller
    // that reuses a list cannot read "no folders" from it. A 201 with a complete list is still a
    // failure: this call accepts 200 and not every 2xx status.
    const struct {
        ScriptedAnswer answer;
        bool result;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, "[]"), true, {}},
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": []})"), true, {}},
        {ScriptedAnswer::Json(404, R"({"msg": "no project"})"),
         false,
         {L"[ZELSDK]ZelWebService::GetAllFoldersByProject - code:404"}},
        {ScriptedAnswer::Json(201, kTwoFolders),
         false,
         {L"[ZELSDK]ZelWebService::GetAllFoldersByProject - code:201"}},
    };
    for (const auto& c : cases) {
        // Without this, the line logged for the 404 round would still be there in the 201 round
        // and the comparison would see two lines instead of one.
        logging::ClearCapture();
        Service().Script("GET", "/project/folder/byproject", c.answer);
        ErrorCode err;
        auto folders = TwoOldFolders();
        EXPECT_EQ(ZelWebService::GetAllFoldersByProject(err, L"p1", folders), c.result)
            << c.answer.status << c.answer.body;
        EXPECT_EQ(test::IdsOf(folders), (std::vector<std::wstring>{L"old1", L"old2"}));
        EXPECT_EQ(ErrorLines(), c.logs);
    }
}

TEST_F(FolderOperations, IdentifiersCannotChangeTheEndpoint) {
    // A prefix is scripted so that a wrongly built path below it would still be answered and
    // recorded, and the checks on the targets can then show what was sent.
    Service().ScriptPrefix("GET", "/project/", ScriptedAnswer::Json(200, "[]"));
    ErrorCode err;
    std::vector<ZELHTTPPayloadFolder> folders;
    ZELHTTPPayloadFolder folder;
    // Each id holds characters that have a meaning in a URL. Unescaped, "&x=1" would add a
    // parameter and "#" would end the query, "../" would climb to another path, and "?" would
    // start a query of its own.
    ZelWebService::GetAllFoldersByProject(err, L"p1&x=1#", folders);
    ZelWebService::GetRootFolderOfProject(err, L"../v2/projects/p2", folder);
    ZelWebService::GetSubFoldersOfParentFolder(err, L"f1/subfolders?recursive=true", false,
                                               folders);
    const auto requests = Service().Requests();
    ASSERT_EQ(requests.size(), 3u);
    // "&" becomes %26, "=" becomes %3D and "#" becomes %23, so the whole id stays one value;
    // decoding it on the next line gives the original text back.
    EXPECT_EQ(requests[0].target, "/project/folder/byproject?projectId=p1%26x%3D1%23");
    EXPECT_EQ(requests[0].QueryParam("projectId"), "p1&x=1#");
    // The dots stay plain and only the slashes are escaped. That is enough, as "..%2Fv2" is part
    // of one longer segment and not a step to the parent path.
    EXPECT_EQ(requests[1].target, "/project/projects/..%2Fv2%2Fprojects%2Fp2/rootfolder");
    // The raw path is compared because a decoded one would turn %2F back into a slash and hide
    // whether the id was escaped. The query must hold just the real flag, not the one smuggled
    // into the id.
    EXPECT_EQ(requests[2].rawPath,
              "/project/folders/f1%2Fsubfolders%3Frecursive%3Dtrue/subfolders");
    EXPECT_EQ(requests[2].query, "recursive=false");
}

TEST_F(FolderOperations, RootFolderIsTakenFromData) {
    // The answers are used up one per call, so the four calls below must stay in this order: an
    // object under "data", no "data" at all, an array under "data", and a 500.
    Service().Script(
        "GET", "/project/projects/p1/rootfolder",
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "root",
                          "name": "根目录", "projectId": "p1"}})"),
         ScriptedAnswer::Json(200, "{}"), ScriptedAnswer::Json(200, R"({"data": [{"id": "x"}]})"),
         ScriptedAnswer::Json(500, "{}")});
    ErrorCode err;
    ZELHTTPPayloadFolder folder;
    EXPECT_TRUE(ZelWebService::GetRootFolderOfProject(err, L"p1", folder));
    EXPECT_EQ(folder.id, L"root");
    EXPECT_EQ(folder.name, L"根目录");
    EXPECT_EQ(Service().LastRequest()->target, "/project/projects/p1/rootfolder");

    // Without an object "data" the call still succeeds and leaves the folder.
    EXPECT_TRUE(ZelWebService::GetRootFolderOfProject(err, L"p1", folder));
    EXPECT_TRUE(ZelWebService::GetRootFolderOfProject(err, L"p1", folder));
    EXPECT_EQ(folder.id, L"root");
    // Checked before the failing call, so that the one line expected at the end is known to come
    // from the 500.
    EXPECT_TRUE(ErrorLines().empty());

    EXPECT_FALSE(ZelWebService::GetRootFolderOfProject(err, L"p1", folder));
    EXPECT_EQ(folder.id, L"root");
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"[ZELSDK]ZelWebService::GetRootFolderOfProject - code:500"});
}

TEST_F(FolderOperations, SubFoldersSendTheRecursiveFlagAsText) {
    // One scripted answer serves both rounds of the loop; it is replaced only when the path is
    // scripted again below for the 403.
    Service().Script("GET", "/project/folders/f1/subfolders",
                     ScriptedAnswer::Json(200, kTwoFolders));
    for (const bool recursive : {false, true}) {
        ErrorCode err;
        std::vector<ZELHTTPPayloadFolder> folders;
        EXPECT_TRUE(ZelWebService::GetSubFoldersOfParentFolder(err, L"f1", recursive, folders));
        // The flag must travel as the words "true" and "false", not as 1 and 0.
        EXPECT_EQ(Service().LastRequest()->target,
                  std::string("/project/folders/f1/subfolders?recursive=") +
                      (recursive ? "true" : "false"));
        EXPECT_EQ(test::IdsOf(folders), (std::vector<std::wstring>{L"f1", L"f2"}));
    }
    Service().Script("GET", "/project/folders/f1/subfolders", ScriptedAnswer::Json(403, "{}"));
    ErrorCode err;
    auto folders = TwoOldFolders();
    EXPECT_FALSE(ZelWebService::GetSubFoldersOfParentFolder(err, L"f1", true, folders));
    EXPECT_EQ(folders.size(), 2u);
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"[ZELSDK]ZelWebService::GetSubFoldersOfParentFolder - code:403"});
}

// ----- Datasets ----------------------------------------------------------------------------

TEST_F(FolderOperations, DatasetsOfAFolder) {
    Service().Script("GET", "/project/dataset/byfolder",
                     {ScriptedAnswer::Json(200, R"([{"id": "d1", "name": "模型", "tipVersion": 2,
                                                     "folderId": "f 1"}])"),
                      ScriptedAnswer::Json(502, "{}")});
    ErrorCode err;
    // Three blank records go in and one comes out, which shows that the list is replaced and not
    // extended.
    std::vector<ZELHTTPPayloadDataSet> datasets(3);
    EXPECT_TRUE(ZelWebService::GetDataSetsByFolder(err, L"f 1", datasets));
    // The space in the id is sent as %20, not as a plus sign.
    EXPECT_EQ(Service().LastRequest()->target, "/project/dataset/byfolder?folderId=f%201");
    ASSERT_EQ(datasets.size(), 1u);
    EXPECT_EQ(datasets[0].id, "d1");
    EXPECT_EQ(datasets[0].tipVersion, 2);
    // The answer has no codeVersion, and a missing one reads as -1, so 0 would not mean "absent".
    EXPECT_EQ(datasets[0].codeVersion, -1);

    EXPECT_FALSE(ZelWebService::GetDataSetsByFolder(err, L"f 1", datasets));
    // The record from the first call survives the 502: a failed call keeps the previous list,
    // whereas GetDatasetsByStatus below empties it.
    EXPECT_EQ(datasets.size(), 1u);
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::GetDataSetsByFolder - code:502"});
}

TEST_F(FolderOperations, DatasetsByStatusClearTheListFirst) {
    Service().Script(
        "GET", "/project/projects/p1/dataSets/byStatus",
        {ScriptedAnswer::Json(200, R"({"data": [
                          {"id": "d1", "modelingDatasetId": "m1", "type": "workunit"},
                          {"id": "d2", "type": "dwg"}]})"),
         ScriptedAnswer::Json(200, R"({"data": {}})"), ScriptedAnswer::Json(500, "{}")});
    ErrorCode err;
    // Two blank records go in and two are returned, so it is the ids that show the old ones are
    // gone.
    std::vector<DatasetInfo> datasets(2);
    EXPECT_TRUE(ZelWebService::GetDatasetsByStatus(err, L"p1", L"draft", datasets));
    EXPECT_EQ(Service().LastRequest()->target,
              "/project/projects/p1/dataSets/byStatus?status=draft");
    ASSERT_EQ(datasets.size(), 2u);
    EXPECT_EQ(datasets[0].id, "d1");
    // The type arrives as text and is stored as a number: "workunit" gives 2 and "dwg" gives 1.
    EXPECT_EQ(datasets[0].type, 2);
    // The answer does carry "m1" for this dataset, but this call does not pass it on.
    // GetDatasetInfo is the one that fills modelingDatasetId.
    EXPECT_TRUE(datasets[0].modelingDatasetId.empty());
    EXPECT_EQ(datasets[1].type, 1);

    // The reader's refusal is not looked at.
    EXPECT_TRUE(ZelWebService::GetDatasetsByStatus(err, L"p1", L"committed", datasets));
    EXPECT_TRUE(datasets.empty());

    // The previous call left the list empty, so it is filled again; otherwise an empty list after
    // the 500 would not prove that the call cleared it. The log capture is cleared too, leaving
    // only the line of the failing call to compare.
    datasets.resize(2);
    logging::ClearCapture();
    EXPECT_FALSE(ZelWebService::GetDatasetsByStatus(err, L"p1", L"draft", datasets));
    EXPECT_TRUE(datasets.empty());
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::GetDatasetsByStatus - code:500"});
}

TEST_F(FolderOperations, DatasetInfoNeedsTheMarkAndData) {
    // The number logged after this text is the HTTP status, not the "code" member of the answer. A
    // refusal with code 20001 in a 200 answer therefore logs "code:200".
    const std::wstring failure = L"[ZELSDK]ZelWebService::GetDatasetInfo - code:";
    // Success takes a 200 status, the number 10000 under "code" and a "data" member together. Each
    // failing row breaks one of these; the text "10000" in quotes does not count as the number.
    const struct {
        ScriptedAnswer answer;
        bool result;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "d1", "name": "模型",
                                        "modelingDatasetId": "m1", "type": "vyn"}})"),
         true,
         {}},
        {ScriptedAnswer::Json(200, R"({"code": 20001, "data": {"id": "x"}})"),
         false,
         {failure + L"200"}},
        {ScriptedAnswer::Json(200, R"({"code": 10000})"), false, {failure + L"200"}},
        {ScriptedAnswer::Json(200, R"({"code": "10000", "data": {"id": "x"}})"),
         false,
         {failure + L"200"}},
        {ScriptedAnswer::Json(404, R"({"code": 10000, "data": {"id": "x"}})"),
         false,
         {failure + L"404"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", "/project/v2/dataSets/d1", c.answer);
        ErrorCode err;
        DatasetInfo info;
        info.name = L"before";
        EXPECT_EQ(ZelWebService::GetDatasetInfo(err, "d1", info), c.result) << c.answer.body;
        EXPECT_EQ(info.name, c.result ? L"模型" : L"before") << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
        if (c.result) {
            EXPECT_EQ(info.id, "d1");
            EXPECT_EQ(info.modelingDatasetId, "m1");
            // The text "vyn" maps to 2, the same number as "workunit" in the test by status, so
            // the original word cannot be recovered from the type.
            EXPECT_EQ(info.type, 2);
        }
    }
}

TEST_F(FolderOperations, DatasetInfoByModelingIdNeedsExactlyOneEntry) {
    const std::wstring failure = L"ZelWebService::GetDatasetInfoByModelingId - code:";
    // Two entries are refused just as none are, because the call cannot tell which one is meant.
    // The id then keeps its old value and the log shows status 200, since the request itself
    // succeeded.
    const struct {
        ScriptedAnswer answer;
        bool result;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"data": [{"id": "d1", "modelingDatasetId": "m1"}]})"),
         true,
         {}},
        {ScriptedAnswer::Json(200, R"({"data": [{"id": "d1"}, {"id": "d2"}]})"),
         false,
         {failure + L"200"}},
        {ScriptedAnswer::Json(200, R"({"data": []})"), false, {failure + L"200"}},
        {ScriptedAnswer::Json(500, R"({"data": [{"id": "d1"}]})"), false, {failure + L"500"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/dataset/modelingid", c.answer);
        ErrorCode err;
        DatasetInfo info;
        info.id = "before";
        EXPECT_EQ(ZelWebService::GetDatasetInfoByModelingId(err, "m1", info), c.result)
            << c.answer.body;
        EXPECT_EQ(info.id, c.result ? "d1" : "before") << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
        const auto request = Service().LastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->target, "/project/dataset/modelingid");
        // Even a single modeling id is sent as a JSON array with one element, in the body and not
        // in the URL.
        EXPECT_EQ(BodyJson(*request), JsonOf(R"(["m1"])"));
    }
}

TEST_F(FolderOperations, ModelingIdAnswerWithoutDataArrayThrowsToTheFrame) {
    Service().Script("POST", "/project/dataset/modelingid",
                     ScriptedAnswer::Json(200, R"({"data": {"id": "d1"}})"));
    ErrorCode err;
    DatasetInfo info;
    // An object under "data" where an array is expected is not turned into a false result: the
    // JSON exception leaves the call. Code that calls these two operations without the retry
    // wrapper has to be ready to catch it.
    EXPECT_THROW(ZelWebService::GetDatasetInfoByModelingId(err, "m1", info),
                 web::json::json_exception);
    EXPECT_THROW(ZelWebService::getProjectIdByModelingId(err, "m1"), web::json::json_exception);

    // Under the retry wrapper the exception becomes an HttpError, not a crash nor a success.
    ZelNetworkControl::SetRetryLimitation(0);
    EXPECT_FALSE(http::SendNormalRequestWithRetry(&ZelWebService::GetDatasetInfoByModelingId, false,
                                                  err, std::string("m1"), info));
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    ASSERT_TRUE(HeldCategory<HttpError>(err));
    EXPECT_EQ(HeldCategory<HttpError>(err)->GetCode(), 5555);
}

TEST_F(FolderOperations, CreateDatasetSendsOnlyTheMembersItHas) {
    Service().Script("POST", "/project/v2/dataSets",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "新-1",
                          "name": "模型", "teamId": "t1", "tipVersion": 1}})"));
    ZELHTTPPayloadDataSet request;
    request.name = L"模型";
    request.teamId = L"t1";
    // The description and the project id are set only to show that they are left out of the body.
    // They stay set for the second request, where they must be missing as well.
    request.description = L"never sent";
    request.projectId = L"never sent";
    ErrorCode err;
    ZELHTTPPayloadDataSet created;
    EXPECT_TRUE(ZelWebService::CreateDataset(err, request, created));
    auto sent = Service().LastRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    // Empty members such as the id, owner and folder are omitted, but "type" is sent even when it
    // is empty.
    EXPECT_EQ(BodyJson(*sent), JsonOf(R"({"name": "模型", "teamId": "t1", "type": ""})"));
    // The bytes E6 96 B0 are the UTF-8 form of the first character of the id in the answer:
    // dataset ids are narrow UTF-8 strings, while folder ids are wide.
    EXPECT_EQ(created.id, "\xE6\x96\xB0-1");
    EXPECT_EQ(created.tipVersion, 1);

    request.id = "d-9";
    request.ownerId = L"u1";
    request.specialtyId = L"s1";
    request.folderId = L"f1";
    request.type = L"workunit";
    EXPECT_TRUE(ZelWebService::CreateDataset(err, request, created));
    sent = Service().LastRequest();
    EXPECT_EQ(BodyJson(*sent), JsonOf(R"({"id": "d-9", "name": "模型", "ownerId": "u1",
        "specialtyId": "s1", "folderId": "f1", "teamId": "t1", "type": "workunit"})"));
}

TEST_F(FolderOperations, CreateDatasetRefusedByTheEnvelopeLeavesTheResult) {
    // The first attempt meets a refusal inside a 200 answer and the second a 500 whose body looks
    // like a success; neither may write to the result.
    Service().Script("POST", "/project/v2/dataSets",
                     {ScriptedAnswer::Json(200, R"({"code": 20001, "data": {"id": "x"}})"),
                      ScriptedAnswer::Json(500, R"({"code": 10000, "data": {"id": "x"}})")});
    ZELHTTPPayloadDataSet request;
    request.name = L"模型";
    request.folderId = L"f1";
    for (int attempt = 0; attempt < 2; ++attempt) {
        ErrorCode err;
        ZELHTTPPayloadDataSet created;
        created.id = "before";
        EXPECT_FALSE(ZelWebService::CreateDataset(err, request, created));
        EXPECT_EQ(created.id, "before");
    }
    // CreateDataset logs no error line for either failure, so the false return is what tells the
    // caller.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FolderOperations, ProjectIdOfADatasetIsReadFromTheTopLevel) {
    // An id nested under "data" or one that is a number gives an empty string without an error
    // line; only the 404 is logged. An empty result therefore does not imply that the log explains
    // it.
    const struct {
        ScriptedAnswer answer;
        std::wstring projectId;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"projectId": "项目-1"})"), L"项目-1", {}},
        {ScriptedAnswer::Json(200, R"({"data": {"projectId": "p1"}})"), L"", {}},
        {ScriptedAnswer::Json(200, R"({"projectId": 7})"), L"", {}},
        {ScriptedAnswer::Json(404, R"({"projectId": "p1"})"),
         L"",
         {L"ZelWebService::getProjectIdByDataset - code:404"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", "/project/folder/hasdataset", c.answer);
        ErrorCode err;
        EXPECT_EQ(ZelWebService::getProjectIdByDataset(err, "数据 1"), c.projectId)
            << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
        // The id is passed as UTF-8 and escaped byte by byte: each of the two characters gives
        // three %XX groups, and the space gives %20.
        EXPECT_EQ(Service().LastRequest()->target,
                  "/project/folder/hasdataset?datasetId=%E6%95%B0%E6%8D%AE%201");
    }
}

TEST_F(FolderOperations, ProjectIdOfAModelingIdIsTheFirstEntrys) {
    const std::wstring failure = L"ZelWebService::getProjectIdByModelingId - code:";
    // With two entries the first one wins, although GetDatasetInfoByModelingId refuses the same
    // shape of answer from the same path. An entry whose projectId is not text counts as a failure
    // and is logged with status 200.
    const struct {
        ScriptedAnswer answer;
        std::wstring projectId;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"data": [{"projectId": "p1"}, {"projectId": "p2"}]})"),
         L"p1",
         {}},
        {ScriptedAnswer::Json(200, R"({"data": []})"), L"", {failure + L"200"}},
        {ScriptedAnswer::Json(200, R"({"data": [{"projectId": 3}]})"), L"", {failure + L"200"}},
        {ScriptedAnswer::Json(503, R"({"data": [{"projectId": "p1"}]})"), L"", {failure + L"503"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/dataset/modelingid", c.answer);
        ErrorCode err;
        EXPECT_EQ(ZelWebService::getProjectIdByModelingId(err, "m1"), c.projectId) << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
        EXPECT_EQ(BodyJson(*Service().LastRequest()), JsonOf(R"(["m1"])"));
    }
}

TEST_F(FolderOperations, AuthorizationIsTrueOnAny200) {
    const char path[] = "/authorization/projects/p1/users/u1/permission";
    // The result follows the status alone, while the permission is replaced only if the code is
    // 10000 and "data" is present. A true result thus does not mean that the permission was
    // written, so the caller must give it a sensible value beforehand.
    const struct {
        ScriptedAnswer answer;
        bool result;
        // Held as JSON text and parsed for the comparison, which is why the untouched value is
        // written with its own quotes.
        std::string permission;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"canEdit": true}})"), true,
         R"({"canEdit": true})"},
        {ScriptedAnswer::Json(200, R"({"code": 20001, "data": {"canEdit": true}})"), true,
         R"("before")"},
        {ScriptedAnswer::Json(200, R"({"code": 10000})"), true, R"("before")"},
        {ScriptedAnswer::Json(404, R"({"code": 10000, "data": {}})"), false, R"("before")"},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", path, c.answer);
        ErrorCode err;
        auto permission = web::json::value::string(ZSTR("before"));
        EXPECT_EQ(ZelWebService::GetAuthorizationOfUserInProject(err, permission, L"p1", L"u1"),
                  c.result)
            << c.answer.body;
        EXPECT_EQ(permission, JsonOf(c.permission)) << c.answer.body;
        EXPECT_EQ(Service().LastRequest()->target, path);
        EXPECT_EQ(ErrorLines(),
                  c.result ? std::vector<std::wstring>{}
                           : std::vector<std::wstring>{
                                 L"[ZELSDK]ZelWebService::GetAuthorizationOfUserInProject - "
                                 L"code:404"});
    }
}

TEST_F(FolderOperations, DroppedConnectionIsRetriedByTheWrapper) {
    // The first request is lost without an answer and the second gets the list, hence the two
    // requests counted below.
    Service().Script("GET", "/project/folder/byproject",
                     {ScriptedAnswer::Dropped(), ScriptedAnswer::Json(200, kTwoFolders)});
    ErrorCode err;
    std::vector<ZELHTTPPayloadFolder> folders;
    EXPECT_TRUE(http::SendNormalRequestWithRetry(&ZelWebService::GetAllFoldersByProject, false, err,
                                                 std::wstring(L"p1"), folders));
    EXPECT_EQ(Service().RequestCount(), 2u);
    EXPECT_EQ(test::IdsOf(folders), (std::vector<std::wstring>{L"f1", L"f2"}));
    // Success on the second attempt must not leave the error of the dropped one behind in err.
    EXPECT_FALSE(err.GetCategory());
}

}  // namespace
}  // namespace zel
