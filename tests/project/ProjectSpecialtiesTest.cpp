// The specialties of a project and the signed-in user's permission types against the scripted
// service.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "ProjectFacadeTestSupport.h"
#include "ProjectModelTypes.h"
#include "ZelAuth/Control.h"
#include "ZelLogging/Testing.h"

namespace zel {
namespace {

using test::Envelope;
using test::ErrorLines;
using test::LocatedLines;
using test::ScriptedAnswer;

using SpecialtyMap = std::map<SpecialtyType, std::wstring>;
using PermissionMap = std::map<std::wstring, int>;

// This path and the next hold the ids of the fixture's project and signed-in account, so they must
// change together with the fixture.
const char kSpecialtiesPath[] = "/project/projects/p1/specialties";
const char kPermissionPath[] = "/authorization/projects/p1/users/account-1/permission";
const std::wstring kPermissionFailure =
    L"zel::Project::GetPermissionTypes: GetPermissionTypes()未正常执行!";

class ProjectSpecialtiesTest : public test::SignedInProjectFixture {};

TEST_F(ProjectSpecialtiesTest, SpecialtiesAreKeyedByKindLastOneWinning) {
    // VEK appears twice, so s3 replaces s1. The lower-case "vyn" of s4 counts as Unknown and not
    // as VYN, which is why VYN keeps s2; s7 then replaces s4 under Unknown.
    Service().Script("GET", kSpecialtiesPath, ScriptedAnswer::Json(200, Envelope(R"([
        {"id":"s1","type":"VEK"},{"id":"s2","type":"VYN"},{"id":"s3","type":"VEK"},
        {"id":"s4","type":"vyn"},{"id":"s5","type":"VQRE"},{"id":"s6","type":"VDU"},
        {"id":"s7","type":"Unknown"}])")));
    // The answer is merged into the caller's map: the held VDU entry is overwritten by s6, while
    // key 9, which the answer does not mention, stays.
    SpecialtyMap types = {{SpecialtyType::VDU, L"held"}, {static_cast<SpecialtyType>(9), L"kept"}};
    ErrorCode err;
    ASSERT_TRUE(TheProject().GetSpecialtyTypes(types, err));
    EXPECT_EQ(Last().target, kSpecialtiesPath);
    EXPECT_EQ(types, (SpecialtyMap{{SpecialtyType::Unknown, L"s7"},
                                   {SpecialtyType::VYN, L"s2"},
                                   {SpecialtyType::VEK, L"s3"},
                                   {SpecialtyType::VQRE, L"s5"},
                                   {SpecialtyType::VDU, L"s6"},
                                   {static_cast<SpecialtyType>(9), L"kept"}}));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ProjectSpecialtiesTest, RefusedSpecialtyListLeavesTheMap) {
    // Both answers carry a usable list that must be ignored. The first is refused by the envelope
    // code under status 200 and leaves err clear; the second fails by status and sets it. The
    // return value is therefore the one sign common to both.
    const struct {
        ScriptedAnswer answer;
        bool statusError;
    } cases[] = {
        {ScriptedAnswer::Json(200, Envelope(R"([{"id":"s1","type":"VEK"}])", 10001)), false},
        {ScriptedAnswer::Json(500, Envelope(R"([{"id":"s1","type":"VEK"}])")), true},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", kSpecialtiesPath, c.answer);
        SpecialtyMap types = {{SpecialtyType::VEK, L"held"}};
        ErrorCode err;
        EXPECT_FALSE(TheProject().GetSpecialtyTypes(types, err)) << c.answer.status;
        EXPECT_EQ(types, (SpecialtyMap{{SpecialtyType::VEK, L"held"}}));
        EXPECT_EQ(err.HasError(), c.statusError) << c.answer.status;
        const auto lines = ErrorLines();
        ASSERT_FALSE(lines.empty());
        // Checks the last line only, because a failure may log other lines before this one.
        EXPECT_EQ(lines.back(), L"[ZELSDK]fail to get specialties of project.");
    }
    SpecialtyMap none;
    // Uses the form without an ErrorCode. The status 500 scripted by the last case still answers
    // here.
    EXPECT_FALSE(TheProject().GetSpecialtyTypes(none));
    EXPECT_TRUE(none.empty());
}

TEST_F(ProjectSpecialtiesTest, CreatedSpecialtyIsNamedByItsKind) {
    // The value 7 matches no named kind and is sent as "Unknown", so the request carries a valid
    // text for any enum value. The one scripted answer below serves all six cases.
    const struct {
        SpecialtyType type;
        const char* text;
    } cases[] = {{SpecialtyType::VYN, "VYN"},         {SpecialtyType::VEK, "VEK"},
                 {SpecialtyType::VQRE, "VQRE"},       {SpecialtyType::VDU, "VDU"},
                 {SpecialtyType::Unknown, "Unknown"}, {static_cast<SpecialtyType>(7), "Unknown"}};
    Service().Script("POST", "/project/specialties",
                     ScriptedAnswer::Json(200, Envelope(R"({"id":"s9"})")));
    for (const auto& c : cases) {
        ErrorCode err;
        EXPECT_EQ(TheProject().CreateSpecialty(c.type, L"结构", err), L"s9") << c.text;
        EXPECT_EQ(test::BodyJson(Last()),
                  test::JsonOf(std::string(R"({"projectId":"p1","type":")") + c.text +
                               R"(","name":"结构"})"))
            << c.text;
    }
    // Scripting the same method and path again replaces the earlier answer, so this call fails. A
    // failure gives an empty id, and err tells the status.
    Service().Script("POST", "/project/specialties", ScriptedAnswer::Json(403, "{}"));
    ErrorCode err;
    EXPECT_EQ(TheProject().CreateSpecialty(SpecialtyType::VYN, L"结构", err), L"");
    test::ExpectStatusError(err, 403);
}

TEST_F(ProjectSpecialtiesTest, PermissionTypeIsTheStrongestListed) {
    // Within an entry the highest value wins: Read is 1, Write 2, SoftWrite 3, and nothing
    // recognised is 0. So "both" gives 2, and "read" gives 1 with 7 and null ignored. A
    // permissionTypes that is not a list gives 0, but "bare", which lacks it, and the entry with a
    // numeric resource are left out. Between entries the later one wins: "again" ends at 1,
    // although Write came first.
    Service().Script("GET", kPermissionPath, ScriptedAnswer::Json(200, Envelope(R"([
        {"resource":"both","permissionTypes":["Read","Write"]},
        {"resource":"soft","permissionTypes":["SoftWrite","Read"]},
        {"resource":"read","permissionTypes":["Read",7,null]},
        {"resource":"none","permissionTypes":[]},
        {"resource":"odd","permissionTypes":"Write"},
        {"resource":"case","permissionTypes":["write"]},
        {"resource":12,"permissionTypes":["Write"]},
        {"resource":"bare"},
        {"resource":"again","permissionTypes":["Write"]},
        {"resource":"again","permissionTypes":["Read"]}])")));
    // "held" is absent from the answer and must stay at 9; "both" must be overwritten, from 0 to
    // 2.
    PermissionMap types = {{L"held", 9}, {L"both", 0}};
    ErrorCode err;
    ASSERT_TRUE(TheProject().GetPermissionTypes(types, err));
    EXPECT_EQ(Last().target, kPermissionPath);
    EXPECT_EQ(types, (PermissionMap{{L"held", 9},
                                    {L"both", 2},
                                    {L"soft", 3},
                                    {L"read", 1},
                                    {L"none", 0},
                                    {L"odd", 0},
                                    {L"case", 0},
                                    {L"again", 1}}));
    EXPECT_TRUE(LocatedLines().empty());
}

TEST_F(ProjectSpecialtiesTest, PermissionFailuresLeaveTheMap) {
    // Four ways to fail, with the same result for the caller: false, an untouched map and one log
    // line. Only the failing status sets err; the three answers with status 200 leave it clear.
    const struct {
        const char* name;
        ScriptedAnswer answer;
        bool statusError;
    } cases[] = {
        {"status", ScriptedAnswer::Json(500, Envelope("[]")), true},
        {"refused envelope", ScriptedAnswer::Json(200, Envelope(R"([{"resource":"r"}])", 10001)),
         false},
        {"no list", ScriptedAnswer::Json(200, Envelope(R"({"resource":"r"})")), false},
        {"no data", ScriptedAnswer::Json(200, R"({"code":10000})"), false},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("GET", kPermissionPath, c.answer);
        PermissionMap types = {{L"held", 1}};
        ErrorCode err;
        EXPECT_FALSE(TheProject().GetPermissionTypes(types, err)) << c.name;
        EXPECT_EQ(types, (PermissionMap{{L"held", 1}})) << c.name;
        EXPECT_EQ(err.HasError(), c.statusError) << c.name;
        EXPECT_EQ(LocatedLines(), std::vector<std::wstring>{kPermissionFailure}) << c.name;
    }
    // Sent once each: the permission request is not retried.
    EXPECT_EQ(Service().RequestCount(), std::size(cases));
}

TEST_F(ProjectSpecialtiesTest, PermissionAnswerThatIsNotJsonIsCaughtByTheFrame) {
    // Here a status 200 does end in an error: err holds an HttpError with HTTP_ERROR, unlike the
    // unusable JSON answers in the test above, which leave it clear.
    Service().Script("GET", kPermissionPath, ScriptedAnswer::Text(200, "[]"));
    PermissionMap types;
    ErrorCode err;
    EXPECT_FALSE(TheProject().GetPermissionTypes(types, err));
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    EXPECT_TRUE(test::HeldCategory<HttpError>(err));
}

TEST_F(ProjectSpecialtiesTest, NobodySignedInSendsNothing) {
    // The request path contains the account id, so without a signed-in user there is nothing to
    // ask for. The call fails before sending and leaves err clear.
    auth::SignOut();
    PermissionMap types = {{L"held", 1}};
    ErrorCode err;
    EXPECT_FALSE(TheProject().GetPermissionTypes(types, err));
    EXPECT_FALSE(TheProject().GetPermissionTypes(types));
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(types, (PermissionMap{{L"held", 1}}));
    EXPECT_FALSE(err.HasError());
    // Two lines, one for each of the two calls above: the form without an ErrorCode logs the
    // failure as well.
    EXPECT_EQ(LocatedLines(), (std::vector<std::wstring>{kPermissionFailure, kPermissionFailure}));
}

}  // namespace
}  // namespace zel
