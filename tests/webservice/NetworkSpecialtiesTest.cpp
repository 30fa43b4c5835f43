// The specialty, team and font operations against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ZelLogging/Testing.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using http::ZELHTTPPayloadFontInfoAck;
using http::ZELHTTPPayloadSpecialty;
using test::BodyJson;
using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::HeldError;
using test::Refusal;
using test::RefusedCase;
using test::ScriptedAnswer;

// Runs the service calls for specialties, team members, teams and project fonts against a scripted
// HTTP service. A test scripts an answer for a method and path, makes the call, then checks the
// recorded request, the returned values, the ErrorCode and the captured error lines. The calls do
// not share one failure contract: some log the status, some stay silent, some throw on an
// unexpected JSON type, and a caller's list may be kept or emptied. Each test therefore pins the
// contract of its own call. The add and delete member calls share one parameterised suite.
const char kTwoSpecialties[] = R"({"code": 10000, "msg": "ok", "data": [
    {"id": "s1", "name": "结构", "projectId": "p1", "type": "VEK", "description": "钢结构"},
    {"id": "s2", "name": "建筑", "type": 1}]})";

// The ids are old1 and old2, which none of the scripted answers use, so a list that was kept,
// replaced or appended to can be told apart by its ids.
std::vector<ZELHTTPPayloadSpecialty> OldSpecialties() {
    return test::TwoOldRecords<ZELHTTPPayloadSpecialty>();
}

// An error value a call must leave as it found it.
class SpecialtyOperations : public test::SingleAttemptFixture {};

// ----- Argument checks ---------------------------------------------------------------------

TEST_F(SpecialtyOperations, EmptyArgumentsAreRefusedWithoutARequest) {
    // Each of these calls has a case for either argument being empty, so a check that covers just
    // one of them fails here. The expected texts are not uniform: the delete message has a double
    // colon, and the create messages carry no method name.
    const std::vector<RefusedCase> cases = {
        {"AddUserToTeam team",
         [](ErrorCode& e) { return ZelWebService::AddUserToTeam(e, L"", L"u1"); },
         Refusal{ErrorValue::FAILED, L"AddUserToTeam:参数输入有误"}},
        {"AddUserToTeam user",
         [](ErrorCode& e) { return ZelWebService::AddUserToTeam(e, L"t1", L""); },
         Refusal{ErrorValue::FAILED, L"AddUserToTeam:参数输入有误"}},
        {"DeleteUserFromTeam user",
         [](ErrorCode& e) { return ZelWebService::DeleteUserFromTeam(e, L"t1", L""); },
         Refusal{ErrorValue::FAILED, L"DeleteUserFromTeam::参数输入有误"}},
        {"DeleteUserFromTeam team",
         [](ErrorCode& e) { return ZelWebService::DeleteUserFromTeam(e, L"", L"u1"); },
         Refusal{ErrorValue::FAILED, L"DeleteUserFromTeam::参数输入有误"}},
        {"CreateSpecialty project",
         [](ErrorCode& e) {
             // The create calls return an id instead of a bool, so a non-empty id is turned into
             // true to fit the table. A refusal thus has to give an empty id.
             return !ZelWebService::CreateSpecialty(e, L"", L"VEK", L"结构").empty();
         },
         Refusal{ErrorValue::FAILED, L"参数输入有误!"}},
        {"CreateSpecialty type",
         [](ErrorCode& e) {
             return !ZelWebService::CreateSpecialty(e, L"p1", L"", L"结构").empty();
         },
         Refusal{ErrorValue::FAILED, L"参数输入有误!"}},
        {"CreateTeam name",
         [](ErrorCode& e) { return !ZelWebService::CreateTeam(e, L"", L"p1").empty(); },
         Refusal{ErrorValue::FAILED, L"name or projectId is empty."}},
        {"CreateTeam project",
         [](ErrorCode& e) { return !ZelWebService::CreateTeam(e, L"结构组", L"").empty(); },
         Refusal{ErrorValue::FAILED, L"name or projectId is empty."}},
    };
    ExpectRefusedLocally(Service(), cases);
    // A refused argument is reported through the ErrorCode alone; nothing goes to the error log.
    EXPECT_TRUE(ErrorLines().empty());
}

// This call differs from the refusals above: it returns false but leaves the ErrorCode alone. The
// message is the telling check, because FAILED is also the value those other refusals set, while
// "earlier" can only survive if nothing was written.
TEST_F(SpecialtyOperations, SpecialtiesOfAnEmptyProjectIdFailWithoutTouchingTheError) {
    ErrorCode err = HeldError();
    auto specialties = OldSpecialties();
    EXPECT_FALSE(ZelWebService::GetSpecialtiesInProject(err, L"", specialties));
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_EQ(err.GetErrorMessage(), L"earlier");
    EXPECT_EQ(test::IdsOf(specialties), (std::vector<std::wstring>{L"old1", L"old2"}));
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_TRUE(ErrorLines().empty());
}

// ----- Team members ------------------------------------------------------------------------

struct MemberOperation {
    // Serves as the printed form and as the suffix of the generated test name, so it has to be
    // unique and made of characters GoogleTest accepts in names.
    const char* label;
    // A plain pointer is enough because both operations take the error, the team id and the user
    // id in that order. The same pointer can be handed to the retry wrapper.
    bool (*run)(ErrorCode&, const std::wstring&, const std::wstring&);
    // Used both to script the answer and to check the request, so a call sent with the wrong
    // method does not match its script.
    const char* method;
    std::wstring logLine;  // without the status
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MemberOperation. Without it a failing case would be printed as raw bytes.
void PrintTo(const MemberOperation& operation, std::ostream* os) {
    *os << operation.label;
}

class TeamMemberOperations : public SpecialtyOperations,
                             public ::testing::WithParamInterface<MemberOperation> {};

TEST_P(TeamMemberOperations, SendsTheTeamUserPathWithoutBody) {
    // The answer says "data": false and the call must still return true: the status 200 and the
    // code 10000 decide, not the data member.
    Service().Script(GetParam().method, "/project/teams/t1/users/u1",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": false})"));
    ErrorCode err;
    EXPECT_TRUE(GetParam().run(err, L"t1", L"u1"));
    const auto request = Last();
    EXPECT_EQ(request.method, GetParam().method);
    EXPECT_EQ(request.target, "/project/teams/t1/users/u1");
    // Both ids travel in the path, so even the POST has nothing to put in a body.
    EXPECT_TRUE(request.body.empty());
    EXPECT_FALSE(err.HasError());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_P(TeamMemberOperations, IdentifiersStayInTheirSegments) {
    // The wildcard script answers any path, so a wrongly built path still reaches the service and
    // shows up in Last() instead of failing for lack of a script.
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, R"({"code": 10000})"));
    ErrorCode err;
    // A raw slash would split the team id into more segments, and a raw ? or # would end the path.
    // They must arrive as %2F, %3F and %23. The text {userId} looks like a placeholder: if ids
    // were filled in one after the other, the user id could land inside the team segment.
    GetParam().run(err, L"t 1/../{userId}", L"u?1#");
    EXPECT_EQ(Last().rawPath, "/project/teams/t%201%2F..%2F%7BuserId%7D/users/u%3F1%23");
    EXPECT_TRUE(Last().query.empty());
}

TEST_P(TeamMemberOperations, FailuresLogTheStatus) {
    // Covers a missing code, a refused code and two failure statuses. The number logged is the
    // HTTP status, not the code in the body: code 10001 under status 200 logs 200. The third case
    // shows that code 10000 does not rescue a 500.
    const struct {
        ScriptedAnswer answer;
        std::wstring status;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"msg": "no code"})"), L"200"},
        {ScriptedAnswer::Json(200, R"({"code": 10001})"), L"200"},
        {ScriptedAnswer::Json(500, R"({"code": 10000})"), L"500"},
        {ScriptedAnswer::Json(403, "{}"), L"403"},
    };
    for (const auto& c : cases) {
        // Each case expects exactly one line, so lines captured in the previous round have to go
        // first.
        logging::ClearCapture();
        Service().Script(GetParam().method, "/project/teams/t1/users/u1", c.answer);
        ErrorCode err;
        EXPECT_FALSE(GetParam().run(err, L"t1", L"u1")) << c.status;
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{GetParam().logLine + c.status});
    }
}

TEST_P(TeamMemberOperations, NonNumericCodeThrowsToTheFrame) {
    // The code is the text "10000", not a number. A missing code is an ordinary failure that
    // returns false, but one of the wrong type throws, so a direct caller must be ready for
    // json_exception.
    Service().Script(GetParam().method, "/project/teams/t1/users/u1",
                     ScriptedAnswer::Json(200, R"({"code": "10000"})"));
    ErrorCode err;
    EXPECT_THROW(GetParam().run(err, L"t1", L"u1"), web::json::json_exception);
    // Under the retry wrapper the exception becomes the wrapper's HttpError.
    EXPECT_FALSE(http::SendNormalRequestWithRetry(GetParam().run, false, err, std::wstring(L"t1"),
                                                  std::wstring(L"u1")));
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_TRUE(HeldCategory<HttpError>(err));
    EXPECT_EQ(HeldCategory<HttpError>(err)->GetCode(), 5555);
}

// The label ends the generated name, for example
// Operations/TeamMemberOperations.FailuresLogTheStatus/Add, which lets one operation be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(
    Operations, TeamMemberOperations,
    ::testing::Values(MemberOperation{"Add", &ZelWebService::AddUserToTeam, "POST",
                                      L"[ZELSDK]ZelWebService::AddUserToTeam - code:"},
                      MemberOperation{"Delete", &ZelWebService::DeleteUserFromTeam, "DELETE",
                                      L"[ZELSDK]ZelWebService::DeleteUserFromTeam - code:"}),
    [](const ::testing::TestParamInfo<MemberOperation>& info) { return info.param.label; });

// ----- Specialties -------------------------------------------------------------------------

TEST_F(SpecialtyOperations, SpecialtiesReplaceTheList) {
    Service().Script("GET", "/project/projects/p1/specialties",
                     ScriptedAnswer::Json(200, kTwoSpecialties));
    ErrorCode err;
    auto specialties = OldSpecialties();
    ASSERT_TRUE(ZelWebService::GetSpecialtiesInProject(err, L"p1", specialties));
    EXPECT_EQ(Last().method, "GET");
    EXPECT_EQ(Last().target, "/project/projects/p1/specialties");
    // The exact match shows that the old records are gone and that the array order is kept. It is
    // an assertion because the lines below index both elements.
    ASSERT_EQ(test::IdsOf(specialties), (std::vector<std::wstring>{L"s1", L"s2"}));
    EXPECT_EQ(specialties[0].name, L"结构");
    EXPECT_EQ(specialties[0].projectId, L"p1");
    EXPECT_EQ(specialties[0].type, L"VEK");
    EXPECT_EQ(specialties[0].description, L"钢结构");
    // The second record has the number 1 as its type. A field that is not text reads as empty and
    // does not cost the caller the record or the call.
    EXPECT_TRUE(specialties[1].type.empty());
}

TEST_F(SpecialtyOperations, EmptySpecialtyArrayEmptiesTheList) {
    Service().Script("GET", "/project/projects/p1/specialties",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": []})"));
    ErrorCode err;
    auto specialties = OldSpecialties();
    // An empty array is a valid answer meaning no specialties, so the old records must go. Refused
    // answers, by contrast, keep them.
    EXPECT_TRUE(ZelWebService::GetSpecialtiesInProject(err, L"p1", specialties));
    EXPECT_TRUE(specialties.empty());
}

TEST_F(SpecialtyOperations, RefusedSpecialtyAnswersLogAndKeepTheList) {
    // The first two answers hold an empty array and the last a full one, so reading the data
    // before checking the code and the status would clear or replace the list. The 404 case shows
    // that the status counts even when the body is complete.
    const struct {
        ScriptedAnswer answer;
        std::wstring line;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 10001, "data": []})"),
         L"[ZELSDK]ZelWebService::GetSpecialtiesInProject - code:200"},
        {ScriptedAnswer::Json(200, R"({"data": []})"),
         L"[ZELSDK]ZelWebService::GetSpecialtiesInProject - code:200"},
        {ScriptedAnswer::Json(404, kTwoSpecialties),
         L"[ZELSDK]ZelWebService::GetSpecialtiesInProject - code:404"},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", "/project/projects/p1/specialties", c.answer);
        ErrorCode err;
        // Built anew for each case, so that a list changed by one answer cannot affect the check
        // of the next.
        auto specialties = OldSpecialties();
        EXPECT_FALSE(ZelWebService::GetSpecialtiesInProject(err, L"p1", specialties)) << c.line;
        EXPECT_EQ(test::IdsOf(specialties), (std::vector<std::wstring>{L"old1", L"old2"}));
        EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{c.line});
    }
}

TEST_F(SpecialtyOperations, SuccessWithoutDataArrayThrowsAndKeepsTheList) {
    // The code is accepted, but data is an object where an array is needed. The call throws
    // instead of returning false, and the old records survive, so nothing may be cleared before
    // the array has been read.
    Service().Script("GET", "/project/projects/p1/specialties",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "s1"}})"));
    ErrorCode err;
    auto specialties = OldSpecialties();
    EXPECT_THROW(ZelWebService::GetSpecialtiesInProject(err, L"p1", specialties),
                 web::json::json_exception);
    EXPECT_EQ(specialties.size(), 2u);
}

TEST_F(SpecialtyOperations, SpecialtyPathHasNoLeadingSlashAndReadsData) {
    // The answer has no code member and the call still succeeds. Unlike the list call, this one
    // does not depend on the code.
    Service().Script("GET", "/project/specialties/s1",
                     ScriptedAnswer::Json(200, R"({"data": {"id": "s1", "name": "给排水"}})"));
    ErrorCode err;
    ZELHTTPPayloadSpecialty specialty;
    ASSERT_TRUE(ZelWebService::GetSpecialty(err, L"s1", specialty));
    EXPECT_EQ(Last().target, "/project/specialties/s1");
    EXPECT_EQ(specialty.id, L"s1");
    EXPECT_EQ(specialty.name, L"给排水");
}

TEST_F(SpecialtyOperations, SpecialtyWithoutDataIsLeftAsItWas) {
    // With no data member the call returns true and writes nothing, even though the code is 1. A
    // true result therefore does not prove that the specialty was filled in.
    Service().Script("GET", "/project/specialties/s1", ScriptedAnswer::Json(200, R"({"code": 1})"));
    ErrorCode err;
    ZELHTTPPayloadSpecialty specialty;
    specialty.id = L"kept";
    EXPECT_TRUE(ZelWebService::GetSpecialty(err, L"s1", specialty));
    EXPECT_EQ(specialty.id, L"kept");

    Service().Script("GET", "/project/specialties/s1", ScriptedAnswer::Json(502, "{}"));
    EXPECT_FALSE(ZelWebService::GetSpecialty(err, L"s1", specialty));
    EXPECT_EQ(specialty.id, L"kept");
    // The capture was not cleared in between, so the single line also proves that the first call,
    // which had no data to read, logged nothing.
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::GetSpecialty - code:502"});
}

TEST_F(SpecialtyOperations, CreateSpecialtySendsItsBodyAndAnswersTheId) {
    Service().Script("POST", "/project/specialties",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "s9"}})"));
    ErrorCode err;
    // The last argument, the name, is empty and accepted. Only the project id and the type are
    // refused when empty, as the argument checks above show.
    EXPECT_EQ(ZelWebService::CreateSpecialty(err, L"p1", L"VEK", L""), L"s9");
    const auto request = Last();
    EXPECT_EQ(request.target, "/project/specialties");
    // Members go out sorted by name; an empty name is sent.
    EXPECT_EQ(request.Payload(), R"({"name":"","projectId":"p1","type":"VEK"})");
}

TEST_F(SpecialtyOperations, CreateSpecialtyFailuresGiveAnEmptyIdWithoutALog) {
    // The answers hold a numeric id, a data member that is not an object, and a usable id under
    // status 500. All of them end in an empty id.
    for (const auto& answer : {ScriptedAnswer::Json(200, R"({"data": {"id": 9}})"),
                               ScriptedAnswer::Json(200, R"({"data": "s9"})"),
                               ScriptedAnswer::Json(500, R"({"data": {"id": "s9"}})")}) {
        Service().Script("POST", "/project/specialties", answer);
        ErrorCode err;
        EXPECT_TRUE(ZelWebService::CreateSpecialty(err, L"p1", L"VEK", L"结构").empty());
    }
    EXPECT_TRUE(ErrorLines().empty());
}

// ----- Teams -------------------------------------------------------------------------------

TEST_F(SpecialtyOperations, CreateTeamSendsNameAndProject) {
    // Creating a team goes to the v2 path, while the member calls above use /project/teams without
    // a version.
    Service().Script("POST", "/project/v2/teams",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": "t7"}})"));
    ErrorCode err;
    EXPECT_EQ(ZelWebService::CreateTeam(err, L"结构组", L"p1"), L"t7");
    // The JSON library's strings are wide or narrow depending on the platform, so the expected
    // text is converted to match.
    EXPECT_EQ(BodyJson(Last()).at(ZSTR("name")).as_string(), toStringT(L"结构组"));
    EXPECT_EQ(BodyJson(Last()).at(ZSTR("projectId")).as_string(), ZSTR("p1"));
    // The count catches any member sent besides the two checked above.
    EXPECT_EQ(BodyJson(Last()).size(), 2u);
}

TEST_F(SpecialtyOperations, CreateTeamFailures) {
    const struct {
        ScriptedAnswer answer;
        // A list rather than one line, since a case may expect silence. A 200 answer without a
        // usable id logs nothing, so the empty result is the caller's only sign; the 409 logs its
        // status.
        std::vector<std::wstring> lines;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"data": {"id": 7}})"), {}},
        {ScriptedAnswer::Json(200, R"({"data": ["t7"]})"), {}},
        {ScriptedAnswer::Json(409, R"({"data": {"id": "t7"}})"),
         {L"[ZELSDK]ZelWebService::CreateTeam - code:409"}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/v2/teams", c.answer);
        ErrorCode err;
        EXPECT_TRUE(ZelWebService::CreateTeam(err, L"结构组", L"p1").empty());
        EXPECT_EQ(ErrorLines(), c.lines);
    }
}

TEST_F(SpecialtyOperations, TeamsReplaceTheCallersList) {
    Service().Script("GET", "/project/projects/p1/teams", ScriptedAnswer::Json(200, R"({
        "code": 10000, "data": [
            {"id": "t1", "projectId": "p1", "linkedFolderId": "f1", "name": "结构组",
             "status": "Paused", "description": "d"},
            {"id": "t2", "status": "Working"}]})"));
    ErrorCode err;
    // Starts with one old entry, so appending would give three ids instead of two.
    std::vector<CollaborationTeamInfo> teams(1);
    teams[0].id = L"old";
    ASSERT_TRUE(ZelWebService::GetTeamsInProject(err, L"p1", teams));
    EXPECT_EQ(Last().target, "/project/projects/p1/teams");
    ASSERT_EQ(test::IdsOf(teams), (std::vector<std::wstring>{L"t1", L"t2"}));
    EXPECT_EQ(teams[0].linkedFolderId, L"f1");
    // The status text is turned into a number: "Paused" gives 1 and "Working" gives 0.
    EXPECT_EQ(teams[0].status, 1);
    EXPECT_EQ(teams[1].status, 0);
}

TEST_F(SpecialtyOperations, TeamsFailureStillEmptiesTheList) {
    Service().Script("GET", "/project/projects/p1/teams", ScriptedAnswer::Json(500, "{}"));
    ErrorCode err;
    // Unlike the specialty list, this one is emptied even when the call fails. A caller that wants
    // to keep its teams must pass a separate vector.
    std::vector<CollaborationTeamInfo> teams(2);
    EXPECT_FALSE(ZelWebService::GetTeamsInProject(err, L"p1", teams));
    EXPECT_TRUE(teams.empty());
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::GetTeamsInProject - code:500"});

    // A refused code is still a successful call with no teams.
    Service().Script("GET", "/project/projects/p1/teams",
                     ScriptedAnswer::Json(200, R"({"code": 10001, "data": [{"id": "t1"}]})"));
    // The failed call has emptied the list, so one record is put back; otherwise the check for an
    // empty list would prove nothing.
    teams.resize(1);
    EXPECT_TRUE(ZelWebService::GetTeamsInProject(err, L"p1", teams));
    EXPECT_TRUE(teams.empty());
}

// ----- Fonts -------------------------------------------------------------------------------

TEST_F(SpecialtyOperations, FontUrlQueryIsEncodedAndTheUrlRead) {
    // Scripted without the query: the service matches on the path alone, and the query is checked
    // through the request's target.
    Service().Script("GET", "/structure/style-family/font/project/download/uri",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "msg": "ok",
                         "data": {"fileUrlWithSAS": "https://store.example/f.ttf?sig=SECRET"}})"));
    ErrorCode err;
    std::wstring url = L"before";
    // The font id holds a blank, an ampersand and an equals sign. Each of the two Chinese
    // characters becomes three UTF-8 bytes, and the rest must arrive as %20, %26 and %3D. A raw &
    // would turn x=y into a parameter of its own.
    ASSERT_TRUE(ZelWebService::GetProjectFontDownloadUri(err, L"仿宋 1&x=y", L"p1", url));
    const auto request = Last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target,
              "/structure/style-family/font/project/download/"
              "uri?fontId=%E4%BB%BF%E5%AE%8B%201%26x%3Dy&projectId=p1");
    EXPECT_TRUE(request.body.empty());
    EXPECT_EQ(url, L"https://store.example/f.ttf?sig=SECRET");
    // The URL carries a signature in its query, so it must stay out of every log line, not just
    // the error lines.
    EXPECT_FALSE(test::AnyLogLineHolds(L"SECRET"));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SpecialtyOperations, FontUrlFailuresLeaveTheUrl) {
    // A refused code with a URL present, an accepted code without a URL, and a full body under
    // status 500. Each must leave the caller's text as it was.
    for (const auto& answer :
         {ScriptedAnswer::Json(200, R"({"code": 10001, "msg": "no",
              "data": {"fileUrlWithSAS": "https://x"}})"),
          ScriptedAnswer::Json(200, R"({"code": 10000, "msg": "no url", "data": {}})"),
          ScriptedAnswer::Json(500,
                               R"({"code": 10000, "data": {"fileUrlWithSAS": "https://x"}})")}) {
        Service().Script("GET", "/structure/style-family/font/project/download/uri", answer);
        ErrorCode err;
        std::wstring url = L"before";
        EXPECT_FALSE(ZelWebService::GetProjectFontDownloadUri(err, L"f1", L"p1", url));
        EXPECT_EQ(url, L"before");
    }
    // Nothing clears the capture inside the loop, so this covers all the failures at once.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SpecialtyOperations, FontsAreAssignedOnSuccessOnly) {
    Service().Script("GET", "/structure/style-family/font/project/list/p1",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "msg": "成功", "data": [
                         {"id": "f1", "name": "仿宋", "resourceBytes": "2048"}]})"));
    ErrorCode err;
    ZELHTTPPayloadFontInfoAck fonts;
    // Three entries beforehand and one in the answer: a size of 1 afterwards shows that the data
    // was replaced.
    fonts.data.resize(3);
    ASSERT_TRUE(ZelWebService::GetProjectFonts(err, L"p1", fonts));
    EXPECT_EQ(Last().target, "/structure/style-family/font/project/list/p1");
    EXPECT_EQ(fonts.code, 10000);
    EXPECT_EQ(fonts.msg, L"成功");
    ASSERT_EQ(fonts.data.size(), 1u);
    EXPECT_EQ(fonts.data[0].name, L"仿宋");
    // The byte count comes as text and is kept as text; callers have to convert it themselves.
    EXPECT_EQ(fonts.data[0].resourceBytes, L"2048");

    // Both the code and the status must be accepted before fonts is assigned. These answers bring
    // their own msg and an empty array, so a premature assignment would show in the two checks
    // that follow, which expect the values of the first call.
    for (const auto& answer :
         {ScriptedAnswer::Json(200, R"({"code": 10001, "msg": "no", "data": []})"),
          ScriptedAnswer::Json(404, R"({"code": 10000, "msg": "ok", "data": []})")}) {
        Service().Script("GET", "/structure/style-family/font/project/list/p1", answer);
        EXPECT_FALSE(ZelWebService::GetProjectFonts(err, L"p1", fonts));
        EXPECT_EQ(fonts.msg, L"成功");
        EXPECT_EQ(fonts.data.size(), 1u);
    }
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace zel
