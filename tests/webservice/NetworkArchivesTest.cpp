// The archive package operations against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <map>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "RecordBuilders.h"
#include "ZelAuth/Control.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using http::ZELHTTPPayloadArchivePackageAck;
using http::ZELHTTPPayloadArchivePackageVersionAck;
using http::ZELHTTPPayloadArchiveUnitStandardCodeAck;
using http::ZELHTTPPayloadArchiveUnitVersionAck;
using test::ErrorLines;
using test::HeldError;
using test::ScriptedAnswer;
using Codes = std::map<int, std::vector<std::wstring>>;

// The project id p1 is already filled in here, so tests that use this path must pass L"p1". The
// other three paths carry no id, as their ids travel in the body.
const char kPackagesPath[] = "/project/archive-assignment/project/p1/packages";
const char kPackageVersionsPath[] = "/project/v2/search/archive-packages/versions";
const char kUnitVersionsPath[] = "/project/search/integrate-packages/versions";
const char kStandardCodesPath[] = "/project/integrate-packages/versions/standard/code";

// An envelope with recognisable contents. Its code, its message and its two records all differ
// from what the scripted answers hold, so a partial overwrite shows up as well as a full one.
ZELHTTPPayloadArchivePackageAck OldPackages() {
    ZELHTTPPayloadArchivePackageAck ack;
    ack.code = 7;
    ack.msg = L"before";
    ack.data.resize(2);
    ack.data[0].packageId = L"old";
    return ack;
}

// An error value a call must leave as it found it.
class ArchiveOperations : public test::SingleAttemptFixture {
protected:
    void SetUp() override {
        SingleAttemptFixture::SetUp();
        // The package list needs a signed-in user: without one it is refused before any request,
        // as ArgumentChecksLogAndLeaveTheError shows.
        ASSERT_TRUE(auth::SignIn(L"session-1", L"account-1", L"token-1", L"用户甲"));
    }

    void TearDown() override {
        // Undone in the reverse order of SetUp, so that the session does not carry over into the
        // next test.
        auth::SignOut();
        SingleAttemptFixture::TearDown();
    }
};

// ----- Argument checks ---------------------------------------------------------------------

TEST_F(ArchiveOperations, ArgumentChecksLogAndLeaveTheError) {
    ZELHTTPPayloadArchivePackageAck packages = OldPackages();
    ZELHTTPPayloadArchivePackageVersionAck versions;
    ZELHTTPPayloadArchiveUnitVersionAck units;
    // Starts with an earlier failure in it, so that a call which cleared or replaced the error
    // would be noticed.
    ErrorCode err = HeldError();

    EXPECT_FALSE(ZelWebService::GetArchivePackageListByProjectId(err, L"", packages));
    EXPECT_FALSE(ZelWebService::GetArchiveUnitListByArchivePackageId(err, {}, versions));
    EXPECT_FALSE(ZelWebService::GetArchiveUnitVersionById(err, {}, units));
    // The project id is valid in the next call, which leaves the missing user as the sole reason
    // to refuse it.
    auth::SignOut();
    EXPECT_FALSE(ZelWebService::GetArchivePackageListByProjectId(err, L"p1", packages));

    // One line for each refused call, in call order. The text names the method and the argument
    // that was empty, and the comparison is exact.
    EXPECT_EQ(
        ErrorLines(),
        (std::vector<std::wstring>{
            L"[ZELSDK]ZelWebService::GetArchivePackageListByProjectId()未正常执行：projectId为空",
            L"[ZELSDK]ZelWebService::GetArchiveUnitListByArchivePackageId()未正常执行："
            L"packageId为空",
            L"[ZELSDK]ZelWebService::GetArchiveUnitVersionById()未正常执行：UnitId为空",
            L"[ZELSDK]ZelWebService::GetArchivePackageListByProjectId()未正常执行："
            L"zelUserInfo为空"}));
    // The checks come before the network, so nothing was sent.
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_EQ(err.GetErrorMessage(), L"earlier");
    EXPECT_EQ(packages.code, 7);
}

// ----- Packages ----------------------------------------------------------------------------

TEST_F(ArchiveOperations, PackagesOfAProjectReplaceTheEnvelope) {
    Service().Script("GET", kPackagesPath, ScriptedAnswer::Json(200, R"({
        "code": 10000, "msg": "成功", "data": [
            {"packageId": "ap1", "packageName": "一期归档", "version": 3, "projectId": "p1",
             "createTime": "2024-06-01", "sharer": "u1", "sharerName": "分享人",
             "status": "enable"}]})"));
    ErrorCode err;
    // Two old records against one in the answer: a size of 1 below proves that the list was
    // replaced and not appended to.
    auto packages = OldPackages();
    ASSERT_TRUE(ZelWebService::GetArchivePackageListByProjectId(err, L"p1", packages));
    EXPECT_EQ(Last().method, "GET");
    EXPECT_EQ(Last().target, kPackagesPath);
    EXPECT_TRUE(Last().body.empty());
    EXPECT_EQ(packages.code, 10000);
    EXPECT_EQ(packages.msg, L"成功");
    ASSERT_EQ(packages.data.size(), 1u);
    EXPECT_EQ(packages.data[0].packageName, L"一期归档");
    EXPECT_EQ(packages.data[0].sharerName, L"分享人");
    // The text "enable" in the status field is turned into a flag.
    EXPECT_TRUE(packages.data[0].enabled);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ArchiveOperations, RefusedAnswersLeaveTheEnvelopeWithoutALog) {
    // In order: a code other than 10000, no code, data that is an object instead of an array, a
    // good body under status 500, and a connection that gives no answer. These return false,
    // whereas the answers in the next test throw.
    const ScriptedAnswer answers[] = {
        ScriptedAnswer::Json(200, R"({"code": 10001, "msg": "no", "data": [{"packageId": "x"}]})"),
        ScriptedAnswer::Json(200, R"({"msg": "ok", "data": []})"),
        ScriptedAnswer::Json(200, R"({"code": 10000, "msg": "ok", "data": {}})"),
        ScriptedAnswer::Json(500, R"({"code": 10000, "msg": "ok", "data": []})"),
        ScriptedAnswer::Dropped(),
    };
    for (const auto& answer : answers) {
        Service().Script("GET", kPackagesPath, answer);
        ErrorCode err;
        auto packages = OldPackages();
        EXPECT_FALSE(ZelWebService::GetArchivePackageListByProjectId(err, L"p1", packages))
            << answer.body;
        EXPECT_EQ(packages.code, 7);
        EXPECT_EQ(packages.msg, L"before");
        // Stops the test if the list was changed, since the next line reads its first record.
        ASSERT_EQ(packages.data.size(), 2u);
        EXPECT_EQ(packages.data[0].packageId, L"old");
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ArchiveOperations, NonJsonAnswerOrSuccessWithoutMessageThrows) {
    // The first body is JSON sent as plain text. The second reports success but lacks msg, which
    // throws, while a missing code is merely refused with false.
    for (const auto& answer :
         {ScriptedAnswer::Text(200, R"({"code": 10000, "msg": "", "data": []})"),
          ScriptedAnswer::Json(200, R"({"code": 10000, "data": []})")}) {
        Service().Script("GET", kPackagesPath, answer);
        ErrorCode err;
        auto packages = OldPackages();
        EXPECT_ANY_THROW(ZelWebService::GetArchivePackageListByProjectId(err, L"p1", packages));
        // The envelope keeps its old code even when the call is left by an exception.
        EXPECT_EQ(packages.code, 7);
    }
}

TEST_F(ArchiveOperations, PackageIdIsFilledAsOneSegment) {
    // A broad prefix, so that the request is answered whatever path the id leads to and the path
    // can be checked afterwards.
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;
    auto packages = OldPackages();
    // The result is ignored, as the empty object has no code and the request path is what matters
    // here.
    ZelWebService::GetArchivePackageListByProjectId(err, L"p1/../../x?y", packages);
    // Slashes become %2F and the question mark %3F, so the id can neither climb out of its segment
    // nor start a query. The dots stay as they are, harmless without real slashes.
    EXPECT_EQ(Last().rawPath, "/project/archive-assignment/project/p1%2F..%2F..%2Fx%3Fy/packages");
}

// ----- Versions and units ------------------------------------------------------------------

TEST_F(ArchiveOperations, PackageVersionsPostTheIdsInOrderWithDuplicates) {
    Service().Script("POST", kPackageVersionsPath, ScriptedAnswer::Json(200, R"({
        "code": 10000, "msg": "ok", "data": [
            {"id": 11, "packageId": "ap1", "version": 2,
             "content": [{"resourceId": "r1", "integratePackageId": "ip1", "type": "UNIT"}]}]})"));
    ErrorCode err;
    ZELHTTPPayloadArchivePackageVersionAck versions;
    // The repeated ap2 and the non-ASCII id show that the list is sent as given: not sorted, not
    // reduced to distinct ids, and with its text intact.
    ASSERT_TRUE(ZelWebService::GetArchiveUnitListByArchivePackageId(
        err, {L"ap2", L"ap1", L"ap2", L"归档"}, versions));
    EXPECT_EQ(Last().method, "POST");
    EXPECT_EQ(Last().target, kPackageVersionsPath);
    EXPECT_EQ(Last().Payload(), toStringT(std::wstring(L"[\"ap2\",\"ap1\",\"ap2\",\"归档\"]")));
    ASSERT_EQ(versions.data.size(), 1u);
    EXPECT_EQ(versions.data[0].id, 11);
    ASSERT_EQ(versions.data[0].content.size(), 1u);
    EXPECT_EQ(versions.data[0].content[0].integratePackageId, L"ip1");
}

TEST_F(ArchiveOperations, UnitVersionsPostTheUnitIds) {
    Service().Script("POST", kUnitVersionsPath, ScriptedAnswer::Json(200, R"({
        "code": 10000, "msg": "ok", "data": [
            {"id": 21, "integratePackageName": "主体结构", "datasetVersions": [101, 102]}]})"));
    ErrorCode err;
    ZELHTTPPayloadArchiveUnitVersionAck units;
    ASSERT_TRUE(ZelWebService::GetArchiveUnitVersionById(err, {L"ip1"}, units));
    EXPECT_EQ(Last().Payload(), R"(["ip1"])");
    ASSERT_EQ(units.data.size(), 1u);
    EXPECT_EQ(units.data[0].integratePackageName, L"主体结构");
    EXPECT_EQ(units.data[0].datasetVersions, (std::vector<int>{101, 102}));

    // A refused answer with an empty data list must not empty the units read just before, so the
    // record from the first call is still there.
    Service().Script("POST", kUnitVersionsPath,
                     ScriptedAnswer::Json(200, R"({"code": 10001, "msg": "no", "data": []})"));
    EXPECT_FALSE(ZelWebService::GetArchiveUnitVersionById(err, {L"ip1"}, units));
    EXPECT_EQ(units.data.size(), 1u);
}

// ----- Standard codes ----------------------------------------------------------------------

TEST_F(ArchiveOperations, StandardCodesPostNumbersAndReplaceTheMap) {
    Service().Script("POST", kStandardCodesPath, ScriptedAnswer::Json(200, R"({
        "code": 10000, "msg": "ok", "data": {"vos": [
            {"versionId": 21, "scs": [{"sv": "GB-01"}, {"sv": "GB-02"}]}]}})"));
    ErrorCode err;
    ZELHTTPPayloadArchiveUnitStandardCodeAck codes;
    // An entry under a version the answer does not mention. It has to disappear, which shows that
    // the map is replaced and not merged.
    codes.data = {{5, {L"stale"}}};
    ASSERT_TRUE(ZelWebService::GetArchiveUnitStandardCode(err, {21, 22, 21}, codes));
    // Version ids go out as bare numbers, unlike the quoted ids of the two calls above, and the
    // repeated 21 is kept.
    EXPECT_EQ(Last().Payload(), "[21,22,21]");
    EXPECT_EQ(codes.code, 10000);
    // Keys come from versionId in the answer and the values from its sv texts, in order. Version
    // 22 was asked for but not answered, so it gets no entry.
    EXPECT_EQ(codes.data, (Codes{{21, {L"GB-01", L"GB-02"}}}));
}

// An empty list is a valid request here, unlike for the package and unit ids, where it is refused
// before sending.
TEST_F(ArchiveOperations, NoVersionIdsSendAnEmptyArray) {
    Service().Script(
        "POST", kStandardCodesPath,
        ScriptedAnswer::Json(200, R"({"code": 10000, "msg": "ok", "data": {"vos": []}})"));
    ErrorCode err;
    ZELHTTPPayloadArchiveUnitStandardCodeAck codes;
    codes.data = {{5, {L"stale"}}};
    ASSERT_TRUE(ZelWebService::GetArchiveUnitStandardCode(err, {}, codes));
    EXPECT_EQ(Last().Payload(), "[]");
    // An empty vos list is a success that clears the old entries.
    EXPECT_TRUE(codes.data.empty());

    // Without vos the answer is refused despite its success code, and the map keeps what it held.
    // "Nothing found" and "malformed" thus stay distinct for the caller.
    Service().Script("POST", kStandardCodesPath,
                     ScriptedAnswer::Json(200, R"({"code": 10000, "msg": "ok", "data": {}})"));
    codes.data = {{5, {L"kept"}}};
    EXPECT_FALSE(ZelWebService::GetArchiveUnitStandardCode(err, {}, codes));
    EXPECT_EQ(codes.data, (Codes{{5, {L"kept"}}}));
}

}  // namespace
}  // namespace zel
