// The direct team, project and template functions of HttpClient against the scripted service:
// the request as sent, the answer read, the refusals that send nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// Scripts an answer for one HTTP method and path, makes an HttpClient call on teams, projects or
// templates, then reads back the request the service recorded. Boolean results are turned into
// text, so that calls giving an id and calls giving a flag fit in one table. Scripts, recorded
// requests and captured log lines stay in place between the calls of one test, so a test with
// several calls clears the requests, counts them by route or looks at the last one. The two list
// calls end the set: one replaces the caller's vector, the other adds to it.
class DirectFunctions : public test::SingleAttemptFixture {};

// One function called with ordinary arguments, and what it must send and give.
struct Exchange {
    // Shown only when a check fails. It need not be a bare function name: deleteTemplate has two
    // rows, told apart here.
    const char* name;
    const char* method;
    // Used twice: as the route the answer is scripted for, and as the exact target the recorded
    // request must carry.
    const char* target;
    const char* answer;
    const char* sentBody;  // JSON, or empty for no body
    // The arguments are already bound, so the loop can run each row the same way. A call that
    // returns bool goes through Text to fit the type.
    std::function<std::wstring()> call;
    std::wstring result;
};

// Brings bool calls to the result type of those that return an id. A failure therefore reads
// either as "false" or as an empty string, and the tables of failing calls accept both.
std::wstring Text(bool value) {
    return value ? L"true" : L"false";
}

// The answers are not uniform: deleteProject's row expects true for a body with code 1, while the
// other rows carry 10000. The two deleteTemplate rows both have code 10000 and differ in `data`,
// which alone turns the result from true to false.
std::vector<Exchange> Exchanges() {
    return {
        {"createTeam", "POST", "/project/v2/teams", R"({"code": 10000, "data": {"id": "t1"}})",
         R"({"name": "结构组", "projectId": "p1"})",
         [] { return HttpClient::createTeam(L"结构组", L"p1"); }, L"t1"},
        {"addUserToTeam", "POST", "/project/teams/t1/users/u1", R"({"code": 10000})", "",
         [] { return Text(HttpClient::addUserToTeam(L"t1", L"u1")); }, L"true"},
        {"deleteUserFromTeam", "DELETE", "/project/teams/t1/users/u1", R"({"code": 10000})", "",
         [] { return Text(HttpClient::deleteUserFromTeam(L"t1", L"u1")); }, L"true"},
        {"deleteProject", "DELETE", "/project/v2/projects/p1", R"({"code": 1})", "",
         [] { return Text(HttpClient::deleteProject(L"p1")); }, L"true"},
        {"createTemplate", "POST", "/project/project_templates",
         R"({"code": 10000, "data": {"id": "pt1"}})",
         R"({"srcProjectId": "p1", "templateName": "住宅"})",
         [] { return HttpClient::createTemplate(L"p1", L"住宅"); }, L"pt1"},
        {"deleteTemplate", "DELETE", "/project/project_templates/pt1",
         R"({"code": 10000, "data": true})", "",
         [] { return Text(HttpClient::deleteTemplate(L"pt1")); }, L"true"},
        {"deleteTemplate refused by data", "DELETE", "/project/project_templates/pt2",
         R"({"code": 10000, "data": false})", "",
         [] { return Text(HttpClient::deleteTemplate(L"pt2")); }, L"false"},
    };
}

TEST_F(DirectFunctions, EachSendsItsRequestAndGivesWhatTheServiceAnswered) {
    for (const auto& e : Exchanges()) {
        // Without this the second row would find two recorded requests and the count of one below
        // would fail.
        Service().ClearRequests();
        Service().Script(e.method, e.target, ScriptedAnswer::Json(200, e.answer));
        EXPECT_EQ(e.call(), e.result) << e.name;
        // Fatal, because the checks after it read the recorded request and mean nothing if none
        // was sent.
        ASSERT_EQ(Service().RequestCount(), 1u) << e.name;
        const auto request = Last();
        EXPECT_EQ(request.method, e.method) << e.name;
        EXPECT_EQ(request.target, e.target) << e.name;
        if (*e.sentBody != '\0') {
            // Both sides are parsed before the comparison, so the spacing of the JSON in the table
            // does not matter.
            EXPECT_EQ(BodyJson(request), JsonOf(e.sentBody)) << e.name;
        }
    }
}

TEST_F(DirectFunctions, EmptyArgumentsAreRefusedWithoutARequestOrARetry) {
    // With retries allowed, a refusal handled like a passing failure would run the function again
    // and log its line more than once. The count of one at the end rules that out for
    // deleteTemplate.
    ZelNetworkControl::SetRetryLimitation(3);
    const std::vector<std::pair<const char*, std::function<std::wstring()>>> calls = {
        {"createTeam name", [] { return HttpClient::createTeam(L"", L"p1"); }},
        {"createTeam project", [] { return HttpClient::createTeam(L"a", L""); }},
        {"addUserToTeam", [] { return Text(HttpClient::addUserToTeam(L"t1", L"")); }},
        {"deleteUserFromTeam", [] { return Text(HttpClient::deleteUserFromTeam(L"", L"u1")); }},
        {"deleteProject", [] { return Text(HttpClient::deleteProject(L"")); }},
        {"createTemplate", [] { return HttpClient::createTemplate(L"", L"n"); }},
        // Would otherwise be a DELETE of the whole template collection.
        {"deleteTemplate", [] { return Text(HttpClient::deleteTemplate(L"")); }},
    };
    for (const auto& [name, call] : calls) {
        const auto result = call();
        // The two calls that return an id give an empty string, the bool calls give "false".
        EXPECT_TRUE(result.empty() || result == L"false") << name;
    }
    // Taken after the whole table, so one request from any of the seven calls is enough to fail
    // it.
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(logging::CountLines(logging::LogLevel::Error,
                                  L"[ZELSDK]HttpClient::deleteTemplate - templateId is empty"),
              1u);
}

TEST_F(DirectFunctions, IdsAreEncodedAsOnePathSegment) {
    // One script answers both the DELETE and the POST calls below. Its `data` is true because
    // deleteTemplate takes its result from that field.
    Service().ScriptPrefix("*", "/project/",
                           ScriptedAnswer::Json(200, R"({"code": 10000, "data": true})"));
    EXPECT_TRUE(HttpClient::deleteTemplate(L"a/../b?x"));
    // The slashes become %2F and the question mark %3F, while the dots stay. The id therefore
    // cannot add path segments or start a query.
    EXPECT_EQ(Last().target, "/project/project_templates/a%2F..%2Fb%3Fx");
    EXPECT_TRUE(HttpClient::deleteProject(L"p 1/x"));
    EXPECT_EQ(Last().target, "/project/v2/projects/p%201%2Fx");
    EXPECT_TRUE(HttpClient::addUserToTeam(L"t#1", L"用户"));
    // The two Chinese characters go out as UTF-8, three bytes each, hence six escapes. An
    // unescaped # would cut the path off as a fragment.
    EXPECT_EQ(Last().target, "/project/teams/t%231/users/%E7%94%A8%E6%88%B7");
}

TEST_F(DirectFunctions, RetriedFunctionsRunAgainAfterAPassingFailureAndDirectOnesDoNot) {
    ZelNetworkControl::SetRetryLimitation(2);
    // The answers are given in order: the first attempt meets the 503, the next one the success.
    Service().Script(
        "POST", "/project/teams/t1/users/u1",
        {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, R"({"code": 10000})")});
    EXPECT_TRUE(HttpClient::addUserToTeam(L"t1", L"u1"));
    EXPECT_EQ(Service().RequestsTo("POST", "/project/teams/t1/users/u1").size(), 2u);

    // A team's id is the service's: after a failure that may have made it, no second request.
    Service().Script("POST", "/project/v2/teams",
                     {ScriptedAnswer::Text(503, "busy"),
                      ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "t7"}})")});
    // A second attempt would have met the scripted success and returned "t7", so the empty result
    // itself shows that there was none.
    EXPECT_EQ(HttpClient::createTeam(L"a", L"p1"), L"");
    EXPECT_EQ(Service().RequestsTo("POST", "/project/v2/teams").size(), 1u);

    Service().Script(
        "DELETE", "/project/teams/t1/users/u1",
        {ScriptedAnswer::Text(503, "busy"), ScriptedAnswer::Json(200, R"({"code": 10000})")});
    // Same path as the retried call above but another method, so it has its own script and its own
    // count. The success waiting behind the 503 is not reached.
    EXPECT_FALSE(HttpClient::deleteUserFromTeam(L"t1", L"u1"));
    EXPECT_EQ(Service().RequestsTo("DELETE", "/project/teams/t1/users/u1").size(), 1u);
}

TEST_F(DirectFunctions, DeleteProjectRefusedLogsNothing) {
    Service().Script("DELETE", "/project/v2/projects/p1", ScriptedAnswer::Json(403, "{}"));
    EXPECT_FALSE(HttpClient::deleteProject(L"p1"));
    // The 403 reaches the caller only as false; no error line goes with it.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(DirectFunctions, UnreadableAnswersGiveTheFailureValueAndNeverThrow) {
    const std::vector<
        std::tuple<const char*, const char*, const char*, std::function<std::wstring()>>>
        cases = {
            {"createTeam", "POST", "/project/v2/teams",
             [] { return HttpClient::createTeam(L"a", L"p1"); }},
            {"addUserToTeam", "POST", "/project/teams/t1/users/u1",
             [] { return Text(HttpClient::addUserToTeam(L"t1", L"u1")); }},
            {"deleteUserFromTeam", "DELETE", "/project/teams/t1/users/u1",
             [] { return Text(HttpClient::deleteUserFromTeam(L"t1", L"u1")); }},
            {"getTeamInfosInProject", "GET", "/project/projects/p1/teams",
             [] {
                 // The list calls need a vector to fill. Only the returned flag matters here, so
                 // it is dropped afterwards.
                 std::vector<CollaborationTeamInfo> teams;
                 return Text(HttpClient::getTeamInfosInProject(L"p1", teams));
             }},
            {"createTemplate", "POST", "/project/project_templates",
             [] { return HttpClient::createTemplate(L"p1", L"n"); }},
            {"deleteTemplate", "DELETE", "/project/project_templates/pt1",
             [] { return Text(HttpClient::deleteTemplate(L"pt1")); }},
            {"getProjectTemplatesOfUser", "GET", "/project/project_templates",
             [] {
                 std::vector<ProjectTemplate> templates;
                 return Text(HttpClient::getProjectTemplatesOfUser(templates));
             }},
        };
    for (const auto& [name, method, target, call] : cases) {
        Service().Script(method, target, ScriptedAnswer::Text(200, "not json"));
        // If the call threw, this text would remain and fail the check below, so an old value
        // cannot pass for a failure value.
        std::wstring result = L"unset";
        EXPECT_NO_THROW(result = call()) << name;
        EXPECT_TRUE(result.empty() || result == L"false") << name;
    }
    // A template answer without its "data" also fails inside the frame.
    Service().Script("DELETE", "/project/project_templates/pt1",
                     ScriptedAnswer::Json(200, R"({"code": 10000})"));
    // The code alone would mean success, yet without `data` there is no result to read, so the
    // call gives false and leaves the marked log line.
    EXPECT_FALSE(HttpClient::deleteTemplate(L"pt1"));
    EXPECT_TRUE(test::AnyLogLineHolds(L"[END_API_IMPLEMENTATION]"));
}

TEST_F(DirectFunctions, TeamInfosHoldOnlyTheProjectsTeams) {
    Service().Script("GET", "/project/projects/p1/teams",
                     ScriptedAnswer::Json(200, R"({"code": 10000,
        "data": [{"id": "t1", "name": "建筑组", "linkedFolderId": "f1", "projectId": "p1"},
                 {"id": "t2", "name": "b"}]})"));
    // Three elements with an old id in front: appending would end at five and overwriting in place
    // might leave a third, so a size of two proves the vector was replaced.
    std::vector<CollaborationTeamInfo> teams(3);
    teams[0].id = L"old";
    EXPECT_TRUE(HttpClient::getTeamInfosInProject(L"p1", teams));
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0].id, L"t1");
    EXPECT_EQ(teams[0].name, L"建筑组");
    EXPECT_EQ(teams[0].linkedFolderId, L"f1");
    // This entry has neither linkedFolderId nor projectId and is still taken over.
    EXPECT_EQ(teams[1].id, L"t2");

    Service().Script("GET", "/project/projects/p1/teams", ScriptedAnswer::Json(404, "{}"));
    EXPECT_FALSE(HttpClient::getTeamInfosInProject(L"p1", teams));
    // The two teams of the first call are gone: a failed call empties the vector too.
    EXPECT_TRUE(teams.empty());
}

TEST_F(DirectFunctions, TemplatesOfTheUserAreAppendedAndKeptOnFailure) {
    // The opposite contract to the team list: what the caller already holds stays in front, so two
    // old and two new entries make four.
    std::vector<ProjectTemplate> templates(2);
    templates[0].id = L"old1";
    templates[1].id = L"old2";
    Service().Script("GET", "/project/project_templates",
                     ScriptedAnswer::Json(200, R"({"code": 10000,
        "data": [{"id": "pt1", "templateName": "住宅", "srcProjectId": "p1"},
                 {"id": "pt2", "templateName": "办公", "srcProjectId": "p2"}]})"));
    EXPECT_TRUE(HttpClient::getProjectTemplatesOfUser(templates));
    ASSERT_EQ(templates.size(), 4u);
    EXPECT_EQ(templates[0].id, L"old1");
    EXPECT_EQ(templates[1].id, L"old2");
    EXPECT_EQ(templates[2].id, L"pt1");
    EXPECT_EQ(templates[2].templateName, L"住宅");
    EXPECT_EQ(templates[2].srcProjectId, L"p1");
    EXPECT_EQ(templates[3].id, L"pt2");
    EXPECT_EQ(templates[3].srcProjectId, L"p2");

    Service().Script("GET", "/project/project_templates", ScriptedAnswer::Json(500, "{}"));
    EXPECT_FALSE(HttpClient::getProjectTemplatesOfUser(templates));
    // The failed call neither adds to nor clears the four entries from before.
    EXPECT_EQ(templates.size(), 4u);
}

}  // namespace
}  // namespace zel
