// The share functions of HttpClient against the scripted service: the request as sent, the
// objects made from the answer, refusals and retries, and the value classes they hand out.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "HttpClientServices.h"
#include "OperationTestSupport.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"

namespace zel {
namespace {

using test::BodyJson;
using test::ErrorLines;
using test::JsonOf;
using test::ScriptedAnswer;

// Runs the static share functions of HttpClient against answers scripted by method and path. A
// test scripts the service, calls a function with an ErrorCode, and then looks at what came back:
// the returned value, the ErrorCode, the request last received and the captured log lines. The
// script has to be in place before the call, and recorded requests and log lines add up within a
// test unless they are cleared. The two tests about refusal and retry set the retry limit
// themselves, because the request count is what they measure. The value classes are tested at the
// end without the service.
class ShareFunctions : public test::SingleAttemptFixture {};

// The two status texts differ in letter case on purpose: both come back exactly as sent, so
// callers that compare them must expect either form.
TEST_F(ShareFunctions, RecordsComeInReplyOrderWithTheirTextsUnchanged) {
    Service().Script("POST", "/project/share/records", ScriptedAnswer::Json(200, R"({"code": 10000,
        "data": [
        {"id": "s1", "shareId": "sh1", "consumedId": "t1", "name": "结构图纸", "status": "Shared"},
        {"id": "s2", "shareId": "sh2", "consumedId": "t1", "name": "b", "status": "consumed"}]})"));
    ErrorCode err;
    const auto records = HttpClient::getShareRecordByTeamId(L"t1", err);
    // An ASSERT rather than an EXPECT, because the indexing below would run past the end of a
    // shorter vector.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->getId(), L"s1");
    EXPECT_EQ(records[0]->getShareId(), L"sh1");
    EXPECT_EQ(records[0]->getConsumedId(), L"t1");
    EXPECT_EQ(records[0]->getName(), L"结构图纸");
    EXPECT_EQ(records[0]->getStatus(), L"Shared");
    EXPECT_EQ(records[1]->getId(), L"s2");
    EXPECT_EQ(records[1]->getStatus(), L"consumed");
    EXPECT_FALSE(err.HasError());
    const auto request = Last();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/project/share/records");
    EXPECT_EQ(BodyJson(request), JsonOf(R"({"consumedId": "t1"})"));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ShareFunctions, ATeamWithoutRecordsGivesNoneAndNoError) {
    // The answer carries no code field, unlike the one in the test above, and still counts as a
    // success with an empty list.
    Service().Script("POST", "/project/share/records",
                     ScriptedAnswer::Json(200, R"({"data": []})"));
    ErrorCode err;
    EXPECT_TRUE(HttpClient::getShareRecordByTeamId(L"t1", err).empty());
    EXPECT_FALSE(err.HasError());
}

TEST_F(ShareFunctions, ContentsKeepTheDatasetOrderAndTheirVersions) {
    // Each version arrives as an object and is reduced to its number, so the first dataset gives 1
    // and 3. The second has no versions and must still be returned, with an empty list, rather
    // than dropped.
    Service().Script("POST", "/project/share/contents", ScriptedAnswer::Json(200, R"({"data": [
        {"dataSet": {"id": "d1", "name": "一层平面"}, "versions": [{"version": 1}, {"version": 3}]},
        {"dataSet": {"id": "d2", "name": "b"}, "versions": []}]})"));
    ErrorCode err;
    const auto contents = HttpClient::getShareContentById(L"r1", err);
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0]->getId(), L"d1");
    EXPECT_EQ(contents[0]->getName(), L"一层平面");
    EXPECT_EQ(contents[0]->getVersions(), (std::vector<int>{1, 3}));
    EXPECT_EQ(contents[1]->getId(), L"d2");
    EXPECT_TRUE(contents[1]->getVersions().empty());
    // The body is a bare JSON array with the one record id in it, not an object with a named field
    // as in the other share requests.
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"(["r1"])"));
    EXPECT_FALSE(err.HasError());
}

TEST_F(ShareFunctions, FolderTeamIsTheFirstStringIdAndAnUnlinkedFolderLogsNothing) {
    // The first team has the number 5 as its id. It is passed over instead of being turned into
    // text, so the result comes from the second entry, t2.
    Service().Script("POST", "/project/teams",
                     ScriptedAnswer::Json(200, R"({"data": [{"id": 5}, {"id": "t2"}]})"));
    ErrorCode err;
    EXPECT_EQ(HttpClient::getTeamIdByFolderId(L"f1", err), L"t2");
    EXPECT_EQ(BodyJson(Last()), JsonOf(R"({"linkedFolderId": "f1"})"));

    Service().Script("POST", "/project/teams", ScriptedAnswer::Json(200, R"({"data": []})"));
    // An empty text stands for a folder without a team here and for a failed request in the
    // refusal test below. The ErrorCode is what tells the two apart.
    EXPECT_EQ(HttpClient::getTeamIdByFolderId(L"f2", err), L"");
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ShareFunctions, ResourceIdsAreThoseOfTheAskedKind) {
    // One scripted answer with mixed kinds serves the four calls below. The request names the
    // visitor and the visitor's type but not the resource kind, so picking the kind has to happen
    // on the client after the reply.
    Service().Script("POST", "/project/permission/query", ScriptedAnswer::Json(200, R"({"data": [
        {"resourceType": "DataSet", "resourceId": "d1"},
        {"resourceType": "Folder", "resourceId": "f1"},
        {"resourceType": "", "resourceId": "x1"},
        {"resourceType": "DataSet", "resourceId": "d2"}]})"));
    struct Case {
        ZELSubjectType subject;
        ZELResourceType resource;
        const char* sentKind;
        std::vector<std::wstring> ids;
    };
    const Case cases[] = {
        {ZELSubjectType::Team, ZELResourceType::DataSet, "Team", {L"d1", L"d2"}},
        {ZELSubjectType::Role, ZELResourceType::Folder, "Role", {L"f1"}},
        {ZELSubjectType::Personal, ZELResourceType::Project, "Personal", {}},
        // Kinds outside the tables are sent and matched as the empty text.
        {static_cast<ZELSubjectType>(9), static_cast<ZELResourceType>(9), "", {L"x1"}},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        // Team with DataSet keeps d1 and d2, and Project matches no entry and gives an empty list.
        // The value 9 has no text, so it matches the entry whose resourceType is empty and gives
        // x1.
        EXPECT_EQ(HttpClient::getResourceId(L"v1", c.subject, c.resource, err), c.ids)
            << c.sentKind;
        EXPECT_EQ(BodyJson(Last()), JsonOf(std::string(R"({"visitor": "v1", "visitorType": ")") +
                                           c.sentKind + "\"}"));
    }
}

TEST_F(ShareFunctions, ARefusedRequestGivesTheFailureValueAndTheLastAttemptsError) {
    // A refusal is not retried, so the limit leaves only the functions' own lines.
    ZelNetworkControl::SetRetryLimitation(3);
    struct Case {
        const char* path;
        // Turns the call into a yes or no, so that functions returning vectors and functions
        // returning a text fit in one table.
        std::function<bool(ErrorCode&)> callGivesFailureValue;
        // The error lines in the order they are logged; the comparison covers the whole list, so
        // an extra line fails too. The team and resource functions log a second line of their own
        // after the one with the status code.
        std::vector<std::wstring> lines;
    };
    const std::vector<Case> cases = {
        {"/project/share/records",
         [](ErrorCode& err) { return HttpClient::getShareRecordByTeamId(L"t1", err).empty(); },
         {L"ZelWebService::getShareRecordByTeamId - code:404"}},
        {"/project/share/contents",
         [](ErrorCode& err) { return HttpClient::getShareContentById(L"r1", err).empty(); },
         {L"ZelWebService::getShareContentById - code:404"}},
        {"/project/teams",
         [](ErrorCode& err) { return HttpClient::getTeamIdByFolderId(L"f1", err).empty(); },
         {L"ZelWebService::getTeamIdByFolderId - code:404",
          L"HttpClient::getTeamIdByFolderId ZelWebService::getTeamIdByFolderId error"}},
        {"/project/permission/query",
         [](ErrorCode& err) {
             return HttpClient::getResourceId(L"v1", ZELSubjectType::Team, ZELResourceType::Folder,
                                              err)
                 .empty();
         },
         {L"ZelWebService::getResourceId - code:404",
          L"HttpClient::getResourceId ZelWebService::getResourceId error"}},
    };
    // The body of the 404 answer would give a result in any of the four functions. An empty result
    // therefore shows that the status decides and the body of a refused request is not used.
    const char kAnswer[] = R"({"data": [{"id": "new", "shareId": "x", "resourceType": "Folder",
        "resourceId": "new", "dataSet": {"id": "new", "name": "n"}, "versions": []}]})";
    for (const auto& c : cases) {
        Service().Script("POST", c.path, ScriptedAnswer::Json(404, kAnswer));
        // Requests and log lines of the previous case would otherwise be counted in this one.
        Service().ClearRequests();
        logging::ClearCapture();
        ErrorCode err;
        EXPECT_TRUE(c.callGivesFailureValue(err)) << c.path;
        EXPECT_TRUE(err.HasError()) << c.path;
        EXPECT_EQ(Service().RequestCount(), 1u) << c.path;
        EXPECT_EQ(ErrorLines(), c.lines) << c.path;
    }
}

TEST_F(ShareFunctions, APassingServerFailureIsRetried) {
    // A limit of 1 allows one more attempt after the first, which makes the two requests expected
    // below.
    ZelNetworkControl::SetRetryLimitation(1);
    // A list of answers is given out in order: the first attempt gets the 503 and the second gets
    // the records.
    Service().Script(
        "POST", "/project/share/records",
        {ScriptedAnswer::Text(503, "busy"),
         ScriptedAnswer::Json(200, R"({"data": [{"id": "s1", "status": "Temporary"}]})")});
    ErrorCode err;
    const auto records = HttpClient::getShareRecordByTeamId(L"t1", err);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->getId(), L"s1");
    EXPECT_EQ(Service().RequestCount(), 2u);
    // The failure of the first attempt must not stay in the ErrorCode once a later attempt
    // succeeds.
    EXPECT_FALSE(err.HasError());
}

TEST_F(ShareFunctions, AnErrorHeldOnEntryIsLoggedByTheFrameThenCleared) {
    Service().Script("POST", "/project/share/records",
                     ScriptedAnswer::Json(200, R"({"data": []})"));
    ErrorCode err;
    // The caller's ErrorCode already holds an error before the call, as happens when one object is
    // reused for several calls.
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier"));
    EXPECT_TRUE(HttpClient::getShareRecordByTeamId(L"t1", err).empty());
    EXPECT_FALSE(err.HasError());
    bool framed = false;
    // All conditions have to hold for one and the same line. The message is searched for the
    // earlier text instead of compared whole, so the wording around it is left open.
    for (const auto& line : logging::CapturedLines()) {
        framed = framed || (line.located && line.file == "ShareDataSetManager" &&
                            line.function == "zel::HttpClient::getShareRecordByTeamId" &&
                            line.message.find(L"earlier") != std::wstring::npos);
    }
    EXPECT_TRUE(framed);
}

TEST(ShareValueClasses, CopiesAndAssignmentsKeepEveryMember) {
    const ShareRecord record(L"s1", L"sh1", L"t1", L"名称", L"Shared");
    // Starts with empty members, so any value found after the assignment must have come from it.
    ShareRecord assigned(L"", L"", L"", L"", L"");
    assigned = record;
    for (const ShareRecord& r : {ShareRecord(record), assigned}) {
        EXPECT_EQ(r.getId(), L"s1");
        EXPECT_EQ(r.getShareId(), L"sh1");
        EXPECT_EQ(r.getConsumedId(), L"t1");
        EXPECT_EQ(r.getName(), L"名称");
        EXPECT_EQ(r.getStatus(), L"Shared");
    }
    // The versions are out of numeric order so that a copy which sorted them would fail.
    const ShareContents contents(L"d1", L"数据", {3, 1});
    ShareContents assignedContents(L"", L"", {});
    assignedContents = contents;
    for (const ShareContents& c : {ShareContents(contents), assignedContents}) {
        EXPECT_EQ(c.getId(), L"d1");
        EXPECT_EQ(c.getName(), L"数据");
        EXPECT_EQ(c.getVersions(), (std::vector<int>{3, 1}));
    }
}

}  // namespace
}  // namespace zel
