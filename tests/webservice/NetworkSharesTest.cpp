// Share and permission-resource queries against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "ZELHTTPPayloadShare.h"
#include "webservice/NetworkProject.h"

namespace zel {
namespace {

using http::ZELHTTPShareContent;
using http::ZELHTTPShareRecord;
using test::BodyJson;
using test::ErrorLines;
using test::JsonOf;
using test::ScriptedAnswer;

// Checks the share and permission queries, which post a small JSON body and turn the "data" array
// of the answer into output parameters. Each test fills the output with old values before the
// call, so that replacing, emptying and leaving it untouched can be told apart. The operations
// differ in what they do when "data" is missing, empty or of another type, while an error status
// leaves every output as it was. Some tests call an operation twice and rely on the output left by
// the first call.
class ShareOperations : public test::ServiceFixture {};

// The asked kind isn't sent, so the filtering happens on the answer. The match is exact and
// case-sensitive: d2 falls out for "dataset", f1 for its kind and the entry with the numeric id
// because it isn't a string. That leaves d1 and d4, and the earlier "old" is replaced.
TEST_F(ShareOperations, ResourceQuerySendsVisitorAndKeepsTheAskedKind) {
    Service().Script("POST", "/project/permission/query", ScriptedAnswer::Json(200, R"({"data": [
        {"resourceType": "DataSet", "resourceId": "d1"},
        {"resourceType": "dataset", "resourceId": "d2"},
        {"resourceType": "Folder", "resourceId": "f1"},
        {"resourceType": "DataSet", "resourceId": 3},
        {"resourceType": "DataSet", "resourceId": "d4"}]})"));
    ErrorCode err;
    std::vector<std::wstring> ids = {L"old"};
    EXPECT_TRUE(ZelWebService::getResourceId(err, L"t1", ZELSubjectType::Team,
                                             ZELResourceType::DataSet, ids));
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"d1", L"d4"}));
    const auto request = *Service().LastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/project/permission/query");
    EXPECT_EQ(BodyJson(request), JsonOf(R"({"visitor": "t1", "visitorType": "Team"})"));
}

// The value 5 is cast in to stand for a subject type without a name. The call isn't refused; it
// sends an empty visitorType and still returns true.
TEST_F(ShareOperations, ResourceQueryWithAnUnknownSubjectSendsAnEmptyKind) {
    Service().Script("POST", "/project/permission/query", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    std::vector<std::wstring> ids = {L"old"};
    EXPECT_TRUE(ZelWebService::getResourceId(err, L"u1", static_cast<ZELSubjectType>(5),
                                             ZELResourceType::Folder, ids));
    EXPECT_EQ(BodyJson(*Service().LastRequest()),
              JsonOf(R"({"visitor": "u1", "visitorType": ""})"));
    // An answer without "data" empties the list.
    EXPECT_TRUE(ids.empty());
}

TEST_F(ShareOperations, ShareContentsAreAskedForByRecordId) {
    Service().Script("POST", "/project/share/contents", ScriptedAnswer::Json(200, R"({"data": [
        {"dataSet": {"id": "d1", "name": "结构"}, "versions": [{"version": 2}, {"version": 5}]}]})"));
    ErrorCode err;
    // Two entries beforehand and one afterwards show that a non-empty answer replaces the list
    // instead of extending it.
    std::vector<ZELHTTPShareContent> contents(2);
    EXPECT_TRUE(ZelWebService::getShareContentById(err, L"r1", contents));
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].id, L"d1");
    EXPECT_EQ(contents[0].name, L"结构");
    // The version objects of the answer are flattened into plain integers in their original order.
    EXPECT_EQ(contents[0].versions, (std::vector<int>{2, 5}));
    // The body is a bare JSON array holding the record id, not an object with a named member.
    EXPECT_EQ(BodyJson(*Service().LastRequest()), JsonOf(R"(["r1"])"));

    // An empty "data" array still returns true but doesn't clear the list, so the entry fetched
    // for r1 remains after asking for r2. A caller that reuses the vector can't tell this from a
    // fresh result by the return value.
    Service().Script("POST", "/project/share/contents",
                     ScriptedAnswer::Json(200, R"({"data": []})"));
    EXPECT_TRUE(ZelWebService::getShareContentById(err, L"r2", contents));
    EXPECT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0].id, L"d1");
}

// A member of the wrong type doesn't drop the record: s2 has the number 3 as its status and is
// kept with an empty status. The three entries present before the call give way to the two from
// the answer.
TEST_F(ShareOperations, ShareRecordsAreAskedForByTeam) {
    Service().Script("POST", "/project/share/records", ScriptedAnswer::Json(200, R"({"data": [
        {"id": "s1", "shareId": "sh1", "consumedId": "t1", "name": "图纸", "status": "Shared"},
        {"id": "s2", "status": 3}]})"));
    ErrorCode err;
    std::vector<ZELHTTPShareRecord> records(3);
    EXPECT_TRUE(ZelWebService::getShareRecordByTeamId(err, L"t1", records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, L"s1");
    EXPECT_EQ(records[0].shareId, L"sh1");
    EXPECT_EQ(records[0].consumedId, L"t1");
    EXPECT_EQ(records[0].name, L"图纸");
    EXPECT_EQ(records[0].status, L"Shared");
    EXPECT_EQ(records[1].id, L"s2");
    EXPECT_TRUE(records[1].status.empty());
    EXPECT_EQ(BodyJson(*Service().LastRequest()), JsonOf(R"({"consumedId": "t1"})"));
}

// The search takes the first element with a string id, so the one with just a name is passed over
// and t2 wins over t3.
TEST_F(ShareOperations, TeamOfAFolderIsTheFirstStringId) {
    Service().Script("POST", "/project/teams", ScriptedAnswer::Json(200, R"({"data": [
        {"name": "x"}, {"id": "t2"}, {"id": "t3"}]})"));
    ErrorCode err;
    std::wstring teamId = L"old";
    EXPECT_TRUE(ZelWebService::getTeamIdByFolderId(err, L"f1", teamId));
    EXPECT_EQ(teamId, L"t2");
    EXPECT_EQ(BodyJson(*Service().LastRequest()), JsonOf(R"({"linkedFolderId": "f1"})"));

    // Here "data" is an object instead of an array. The call succeeds without finding a team, and
    // teamId keeps the t2 from the call above.
    Service().Script("POST", "/project/teams", ScriptedAnswer::Json(200, R"({"data": {}})"));
    EXPECT_TRUE(ZelWebService::getTeamIdByFolderId(err, L"f1", teamId));
    EXPECT_EQ(teamId, L"t2");
}

// The 404 body holds usable entries on purpose. If an operation read the body before checking the
// status, "new" would show up in an output.
TEST_F(ShareOperations, AnErrorStatusLeavesEveryOutputAndLogsWithoutTag) {
    const char kAnswer[] = R"({"data": [{"id": "new", "resourceType": "Folder",
                                         "resourceId": "new"}]})";
    // Each operation has its own path, so all four answers can be scripted before the first call.
    for (const char* path : {"/project/permission/query", "/project/share/contents",
                             "/project/share/records", "/project/teams"}) {
        Service().Script("POST", path, ScriptedAnswer::Json(404, kAnswer));
    }
    ErrorCode err;
    std::vector<std::wstring> ids = {L"old"};
    std::vector<ZELHTTPShareContent> contents(1);
    contents[0].id = L"old";
    std::vector<ZELHTTPShareRecord> records(1);
    records[0].id = L"old";
    std::wstring teamId = L"old";
    EXPECT_FALSE(ZelWebService::getResourceId(err, L"t1", ZELSubjectType::Team,
                                              ZELResourceType::Folder, ids));
    EXPECT_FALSE(ZelWebService::getShareContentById(err, L"r1", contents));
    EXPECT_FALSE(ZelWebService::getShareRecordByTeamId(err, L"t1", records));
    EXPECT_FALSE(ZelWebService::getTeamIdByFolderId(err, L"f1", teamId));
    EXPECT_EQ(ids, std::vector<std::wstring>{L"old"});
    EXPECT_EQ(contents[0].id, L"old");
    EXPECT_EQ(records[0].id, L"old");
    EXPECT_EQ(teamId, L"old");
    // The lines are compared in call order, one for each operation; reordering the calls above
    // means reordering this list as well.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::wstring>{L"ZelWebService::getResourceId - code:404",
                                         L"ZelWebService::getShareContentById - code:404",
                                         L"ZelWebService::getShareRecordByTeamId - code:404",
                                         L"ZelWebService::getTeamIdByFolderId - code:404"}));
}

}  // namespace
}  // namespace zel
