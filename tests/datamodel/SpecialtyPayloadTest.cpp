// The specialty, team and font readers.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "datamodel/ZelPayloadProcessor.h"

namespace zel {
namespace {

using test::JsonOf;

using http::ZELHTTPPayloadFontInfoAck;
using http::ZELHTTPPayloadFontUriAck;
using http::ZELHTTPPayloadSpecialty;

// ----- Specialties -------------------------------------------------------------------------

TEST(SpecialtyReader, ReadsEveryTextMember) {
    // The five texts all differ, so a reader that crossed two keys, say name and description,
    // would fail here. The expected values are wide, so the narrow body must also reach the struct
    // with its Chinese characters intact.
    const auto specialty = ZelPayloadProcessor::CreatePayloadSpecialtyByJson(JsonOf(R"({
        "id": "s1", "name": "结构", "projectId": "p1", "type": "VEK", "description": "钢结构"})"));
    EXPECT_EQ(specialty.id, L"s1");
    EXPECT_EQ(specialty.name, L"结构");
    EXPECT_EQ(specialty.projectId, L"p1");
    EXPECT_EQ(specialty.type, L"VEK");
    EXPECT_EQ(specialty.description, L"钢结构");
}

// The fallback works member by member: a wrong type gives an empty text and does not spoil its
// neighbours. In the first row "type" is the number 2 and becomes empty, while "id" still reads
// s1. An array or a plain string at the top level is handled like an object with no members,
// without an exception.
TEST(SpecialtyReader, MembersOfOtherTypesAndNonObjectsGiveEmptyTexts) {
    const struct {
        const char* body;
        std::wstring id;
        std::wstring type;
    } cases[] = {
        {R"({"id": "s1", "type": 2})", L"s1", L""},
        {R"({"id": null, "type": ["VYN"]})", L"", L""},
        {R"({"id": {"v": "s1"}, "type": true})", L"", L""},
        {R"(["s1", "VYN"])", L"", L""},
        {R"("s1")", L"", L""},
    };
    for (const auto& c : cases) {
        const auto specialty = ZelPayloadProcessor::CreatePayloadSpecialtyByJson(JsonOf(c.body));
        EXPECT_EQ(specialty.id, c.id) << c.body;
        EXPECT_EQ(specialty.type, c.type) << c.body;
        // None of the bodies names these three members, so they have to stay empty in every row,
        // whatever happens to id and type.
        EXPECT_TRUE(specialty.name.empty() && specialty.projectId.empty() &&
                    specialty.description.empty())
            << c.body;
    }
}

// ----- Teams -------------------------------------------------------------------------------

TEST(TeamReader, ReadsEveryMember) {
    // Status is the one member that changes its kind on the way: the body carries the text
    // "Paused" and the struct receives the number 1. The other five are copied as texts.
    const auto team = ZelPayloadProcessor::CreateTeamInfoByJson(JsonOf(R"({
        "id": "t1", "projectId": "p1", "linkedFolderId": "f9", "name": "结构组",
        "status": "Paused", "description": "负责主体结构"})"));
    EXPECT_EQ(team.id, L"t1");
    EXPECT_EQ(team.projectId, L"p1");
    EXPECT_EQ(team.linkedFolderId, L"f9");
    EXPECT_EQ(team.name, L"结构组");
    EXPECT_EQ(team.status, 1);
    EXPECT_EQ(team.description, L"负责主体结构");
}

// Only the exact text "Paused" gives 1. A different case, an empty or unknown text, a number and a
// missing member all fall back to 0, which is also the number for "Working". A caller therefore
// cannot tell an unknown status from a working team.
TEST(TeamReader, StatusTextsMapToNumbers) {
    const struct {
        const char* body;
        int status;
    } cases[] = {
        {R"({"status": "Paused"})", 1}, {R"({"status": "Working"})", 0},
        {R"({"status": "paused"})", 0}, {R"({"status": "PAUSED"})", 0},
        {R"({"status": ""})", 0},       {R"({"status": "Suspended"})", 0},
        {R"({"status": 1})", 0},        {R"({})", 0},
        {R"({"status": "Paused"})", 1},  // unknown texts before did not change the table
    };
    // The rows must run in the order written, because the last one repeats the first after the
    // unknown texts have been looked up.
    for (const auto& c : cases) {
        EXPECT_EQ(ZelPayloadProcessor::CreateTeamInfoByJson(JsonOf(c.body)).status, c.status)
            << c.body;
    }
}

TEST(TeamReader, StatusTableIsReadOnly) {
    // This calls the lookup directly, without JSON around it. A trailing space or line break is
    // not trimmed, so "Paused\n" gives 0 rather than 1.
    for (const auto* text : {L"Working ", L"working", L"Paused\n", L"暂停"}) {
        EXPECT_EQ(ZelPayloadProcessor::TeamStatusFromString(text), 0);
    }
    // The known texts are asked for after the misses on purpose: a lookup that changed its table
    // on a miss could answer differently here.
    EXPECT_EQ(ZelPayloadProcessor::TeamStatusFromString(L"Paused"), 1);
    EXPECT_EQ(ZelPayloadProcessor::TeamStatusFromString(L"Working"), 0);
}

// A missing code counts as accepted, and so does 10000. The value 10000.5 passes too, so the
// fraction does not matter, while 10001 and 1e300 are refused. A refusal is silent: the function
// reports nothing and the list keeps its length.
TEST(TeamListReader, AppendsOnlyForAnAcceptedCode) {
    // The array is spliced into the object bodies and also used alone in one row. There it has the
    // right elements but no "data" member around it, so nothing is appended.
    const char kTwoTeams[] = R"([{"id": "t1", "status": "Paused"}, {"id": "t2"}])";
    const struct {
        std::string body;
        std::vector<std::wstring> ids;  // after "old"
    } cases[] = {
        {std::string(R"({"data": )") + kTwoTeams + "}", {L"old", L"t1", L"t2"}},
        {std::string(R"({"code": 10000, "data": )") + kTwoTeams + "}", {L"old", L"t1", L"t2"}},
        {std::string(R"({"code": 10001, "data": )") + kTwoTeams + "}", {L"old"}},
        {std::string(R"({"code": 10000.5, "data": )") + kTwoTeams + "}", {L"old", L"t1", L"t2"}},
        {std::string(R"({"code": 1e300, "data": )") + kTwoTeams + "}", {L"old"}},
        {kTwoTeams, {L"old"}},
        {R"({"code": 10000})", {L"old"}},
        {R"({"code": 10000, "data": []})", {L"old"}},
        {"null", {L"old"}},
    };
    for (const auto& c : cases) {
        // One team is already in the list, so the result shows whether the reader appends or
        // replaces. With two teams in the answer the expected ids are old, t1, t2.
        std::vector<CollaborationTeamInfo> teams(1);
        teams[0].id = L"old";
        ZelPayloadProcessor::CreateTeamInfosByJson(JsonOf(c.body), teams);
        EXPECT_EQ(test::IdsOf(teams), c.ids) << c.body;
    }
}

// A code that is present but not a number throws, and so does a "data" that is present but not an
// array. This differs from the test above, where a missing code is accepted and a missing "data"
// is quietly skipped. Callers need to be ready for json_exception as well as for an unchanged
// list.
TEST(TeamListReader, MalformedCodeOrDataThrowsWithoutAppending) {
    for (const char* body :
         {R"({"code": "10000", "data": [{"id": "t1"}]})", R"({"code": null, "data": []})",
          R"({"data": {"id": "t1"}})", R"({"code": 10000, "data": "t1"})"}) {
        std::vector<CollaborationTeamInfo> teams;
        EXPECT_THROW(ZelPayloadProcessor::CreateTeamInfosByJson(JsonOf(body), teams),
                     web::json::json_exception)
            << body;
        // The first body has a valid team behind its bad code, so the code has to be checked
        // before anything is appended.
        EXPECT_TRUE(teams.empty()) << body;
    }
}

// ----- Fonts -------------------------------------------------------------------------------

ZELHTTPPayloadFontInfoAck OldFontList() {
    // These starting values appear in none of the bodies, so a test can tell a field the reader
    // left alone from one it wrote.
    ZELHTTPPayloadFontInfoAck ack;
    ack.code = 7;
    ack.msg = L"before";
    ack.data.resize(1);
    ack.data[0].id = L"old";
    return ack;
}

// On success the code and the message are overwritten, but the fonts are added behind the existing
// ones. Reusing an ack for a second answer therefore collects the fonts of both.
TEST(FontListReader, ReadsFontsCodeAndMessage) {
    ZELHTTPPayloadFontInfoAck ack = OldFontList();
    ASSERT_TRUE(ZelPayloadProcessor::CreateFontInfoAckByJson(JsonOf(R"({
        "code": 10000, "msg": "成功", "data": [
            {"id": "f1", "name": "仿宋", "fileType": "ttf", "projectId": "p1", "fontFrom": "upload",
             "uploader": "u1", "createTime": "2024-05-01 08:00:00", "resourceBytes": "1048576"},
            {"id": "f2", "createTime": 1714550400, "resourceBytes": 2048}]})"),
                                                             ack));
    EXPECT_EQ(ack.code, 10000);
    EXPECT_EQ(ack.msg, L"成功");
    // This has to be an ASSERT, since the lines below index up to data[2] and would read past the
    // end of a shorter vector.
    ASSERT_EQ(ack.data.size(), 3u);  // appended to what was there
    EXPECT_EQ(ack.data[0].id, L"old");
    const auto& font = ack.data[1];
    EXPECT_EQ(font.id, L"f1");
    EXPECT_EQ(font.name, L"仿宋");
    EXPECT_EQ(font.projectId, L"p1");
    EXPECT_EQ(font.fileType, L"ttf");
    EXPECT_EQ(font.fontFrom, L"upload");
    EXPECT_EQ(font.createTime, L"2024-05-01 08:00:00");
    EXPECT_EQ(font.uploader, L"u1");
    EXPECT_EQ(font.resourceBytes, L"1048576");
    EXPECT_EQ(ack.data[2].id, L"f2");
    EXPECT_TRUE(ack.data[2].createTime.empty());  // numbers are not converted to text
    EXPECT_TRUE(ack.data[2].resourceBytes.empty());
}

// An empty array is a valid answer and returns true. A missing "data" is a refusal, as the next
// test shows.
TEST(FontListReader, EmptyListIsASuccess) {
    ZELHTTPPayloadFontInfoAck ack;
    ASSERT_TRUE(ZelPayloadProcessor::CreateFontInfoAckByJson(
        JsonOf(R"({"code": 10000, "msg": "ok", "data": []})"), ack));
    EXPECT_EQ(ack.code, 10000);
    EXPECT_EQ(ack.msg, L"ok");
    EXPECT_TRUE(ack.data.empty());
}

// Each body breaks one condition: a numeric code of 10000, an array in "data", or an object at the
// top. Unlike the team list, this reader refuses a missing code, and it answers a code given as
// text with false instead of an exception.
TEST(FontListReader, RefusedAnswersLeaveTheAckUntouched) {
    for (const char* body : {
             R"({"code": "10000", "msg": "ok", "data": []})",
             R"({"code": 10001, "msg": "no", "data": []})",
             R"({"code": 10000, "msg": "ok", "data": {"id": "f1"}})",
             R"({"code": 10000, "msg": "ok"})",
             R"({"msg": "ok", "data": []})",
             R"([{"id": "f1"}])",
             "null",
         }) {
        ZELHTTPPayloadFontInfoAck ack = OldFontList();
        EXPECT_FALSE(ZelPayloadProcessor::CreateFontInfoAckByJson(JsonOf(body), ack)) << body;
        EXPECT_EQ(ack.code, 7) << body;
        EXPECT_EQ(ack.msg, L"before") << body;
        ASSERT_EQ(ack.data.size(), 1u) << body;
    }
}

// When code and data are good, the message is required and must be a text, otherwise the reader
// throws. The ack must not be half written at that point, so the message has to be read before the
// code is stored or a font is appended. Appending f1 first would leave two fonts here.
TEST(FontListReader, SuccessWithoutMessageThrowsAndLeavesTheAckWhole) {
    for (const char* body : {R"({"code": 10000, "data": [{"id": "f1"}]})",
                             R"({"code": 10000, "msg": 5, "data": [{"id": "f1"}]})"}) {
        ZELHTTPPayloadFontInfoAck ack = OldFontList();
        EXPECT_THROW(ZelPayloadProcessor::CreateFontInfoAckByJson(JsonOf(body), ack),
                     web::json::json_exception)
            << body;
        EXPECT_EQ(ack.code, 7) << body;
        EXPECT_EQ(ack.msg, L"before") << body;
        ASSERT_EQ(ack.data.size(), 1u) << body;
        EXPECT_EQ(ack.data[0].id, L"old") << body;
    }
}

ZELHTTPPayloadFontUriAck OldFontUri() {
    ZELHTTPPayloadFontUriAck ack;
    ack.code = 7;
    ack.msg = L"before";
    ack.data = L"old-url";
    return ack;
}

// The code and the message keep 7 and "before" even though the answer carries 10000 and "ok". A
// caller has to judge success by the return value, not by ack.code.
TEST(FontUrlReader, SuccessSetsOnlyTheUrl) {
    ZELHTTPPayloadFontUriAck ack = OldFontUri();
    ASSERT_TRUE(ZelPayloadProcessor::CreateFontUriAckByJson(JsonOf(R"({
        "code": 10000, "msg": "ok",
        "data": {"fileUrlWithSAS": "https://store.example/f1.ttf?sig=abc"}})"),
                                                            ack));
    EXPECT_EQ(ack.data, L"https://store.example/f1.ttf?sig=abc");
    EXPECT_EQ(ack.code, 7);
    EXPECT_EQ(ack.msg, L"before");
}

// Here false comes together with code 10000 and the service's message, which is how a caller can
// recognize an accepted answer without a usable URL. The old URL stays in place, so data must not
// be used after false.
TEST(FontUrlReader, SuccessCodeWithoutUrlSetsCodeAndMessage) {
    for (const char* body : {R"({"code": 10000, "msg": "无地址", "data": {}})",
                             R"({"code": 10000, "msg": "无地址", "data": {"fileUrlWithSAS": 1}})",
                             R"({"code": 10000, "msg": "无地址", "data": "https://x"})",
                             R"({"code": 10000, "msg": "无地址"})"}) {
        ZELHTTPPayloadFontUriAck ack = OldFontUri();
        EXPECT_FALSE(ZelPayloadProcessor::CreateFontUriAckByJson(JsonOf(body), ack)) << body;
        EXPECT_EQ(ack.code, 10000) << body;
        EXPECT_EQ(ack.msg, L"无地址") << body;
        EXPECT_EQ(ack.data, L"old-url") << body;
    }
}

// With any code but the number 10000, not even the message is copied. The second body has no "msg"
// and still returns false rather than throwing, so the code is judged before the message is looked
// at.
TEST(FontUrlReader, RefusedAnswersLeaveTheAckUntouched) {
    for (const char* body :
         {R"({"code": 10001, "msg": "no", "data": {"fileUrlWithSAS": "u"}})",
          R"({"code": "10000", "data": {"fileUrlWithSAS": "u"}})", "null", R"(["u"])"}) {
        ZELHTTPPayloadFontUriAck ack = OldFontUri();
        EXPECT_FALSE(ZelPayloadProcessor::CreateFontUriAckByJson(JsonOf(body), ack)) << body;
        EXPECT_EQ(ack.code, 7) << body;
        EXPECT_EQ(ack.msg, L"before") << body;
        EXPECT_EQ(ack.data, L"old-url") << body;
    }
}

// The message is needed only on the path without a URL, and there its absence throws. The code is
// still 7 afterwards, so the message must be read before the new code is stored.
TEST(FontUrlReader, SuccessCodeWithoutUrlOrMessageThrows) {
    ZELHTTPPayloadFontUriAck ack = OldFontUri();
    EXPECT_THROW(
        ZelPayloadProcessor::CreateFontUriAckByJson(JsonOf(R"({"code": 10000, "data": {}})"), ack),
        web::json::json_exception);
    EXPECT_EQ(ack.code, 7);
    EXPECT_EQ(ack.data, L"old-url");
}

}  // namespace
}  // namespace zel
