// Dataset version and meta operations against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

using http::ZELHTTPDatasetBaseInfo;
using http::ZELHTTPPayloadVersionMVD;
using logging::LogLevel;
using test::BodyJson;
using test::ErrorLines;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::JsonOf;
using test::ScriptedAnswer;

// Runs the version and metadata calls of ZelWebService against scripted HTTP answers and checks
// the request the service recorded, the values handed back and the error lines captured. A test
// scripts its route first, makes the call, then reads LastRequest() before the next call replaces
// it. A route given a list of answers hands them out in order, while a single answer goes on
// serving repeated calls. Arguments refused before sending show as a request count of zero. Loops
// that compare log lines clear the capture in each pass, since lines would otherwise pile up from
// case to case.
class VersionOperations : public test::ServiceFixture {};

TEST_F(VersionOperations, CreateVersionWithMetaInfoSendsTheStatusText) {
    // The dataset id "模-1" has to be percent-encoded as UTF-8 in the path: 模 becomes the three
    // bytes E6 A8 A1, while the hyphen and the digit stay as they are.
    const char path[] = "/project/datasets/%E6%A8%A1-1/versions/3/create";
    Service().Script("POST", path, ScriptedAnswer::Json(200, R"({"code": 10000})"));
    ErrorCode err;
    EXPECT_TRUE(
        ZelWebService::CreateVersionWithMetaInfo(err, "模-1", 3, false, L"说明", L"{\"a\":1}"));
    // With the flag false the status is "WIP" and the description goes out empty, although the
    // call passed "说明". The meta info travels as a JSON string holding JSON text, not as a nested
    // object.
    EXPECT_EQ(BodyJson(*Service().LastRequest()),
              JsonOf(R"({"metaInfo": "{\"a\":1}", "status": "WIP", "description": ""})"));
    // With the flag true the status is "Published" and the description is kept. The meta info "m"
    // is not valid JSON, which shows that the text is passed on without being parsed.
    EXPECT_TRUE(ZelWebService::CreateVersionWithMetaInfo(err, "模-1", 3, true, L"说明", L"m"));
    EXPECT_EQ(BodyJson(*Service().LastRequest()),
              JsonOf(R"({"metaInfo": "m", "status": "Published", "description": "说明"})"));
    EXPECT_EQ(Service().LastRequest()->rawPath, path);
}

// Success takes both HTTP status 200 and an integer "code" of 10000. The rows break one condition
// at a time: the mark as a string, no mark, another number, and the right mark under status 500.
TEST_F(VersionOperations, CreateVersionWithMetaInfoNeedsTheIntegerMark) {
    const ScriptedAnswer refusals[] = {
        ScriptedAnswer::Json(200, R"({"code": "10000"})"),
        ScriptedAnswer::Json(200, R"({"msg": "ok"})"),
        ScriptedAnswer::Json(200, R"({"code": 20001})"),
        ScriptedAnswer::Json(500, R"({"code": 10000})"),
    };
    for (const auto& answer : refusals) {
        Service().Script("POST", "/project/datasets/d1/versions/1/create", answer);
        ErrorCode err;
        EXPECT_FALSE(ZelWebService::CreateVersionWithMetaInfo(err, "d1", 1, true, L"", L""))
            << answer.body;
    }
    // These refusals are silent: the false return is the only sign checked here, and no error line
    // may accompany it.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(VersionOperations, CreateVersionReadsTheAnswerOn200Only) {
    // The two answers are used up in order, the 200 by the first call and the 409 by the second.
    // The 409 carries an id of its own so that reading it by mistake would show in the result.
    Service().Script("PUT", "/project/dataset/d1/version",
                     {ScriptedAnswer::Json(200, R"({"id": 11, "version": 4, "dataSetId": "d1"})"),
                      ScriptedAnswer::Json(409, R"({"id": 99})")});
    ZELHTTPPayloadVersionMVD request;
    request.dataSetId = "d1";
    request.dataSetSourceFile = L"图纸 1.dwg";
    request.id = 55;  // not sent
    ErrorCode err;
    ZELHTTPPayloadVersionMVD result;
    EXPECT_TRUE(ZelWebService::CreateVersion(err, request, result));
    const auto sent = Service().LastRequest();
    EXPECT_EQ(sent->method, "PUT");
    // The file name travels in the query, not in the body. Its space must become %20, not a plus
    // sign, and 图纸 is encoded byte by byte as UTF-8.
    EXPECT_EQ(sent->target, "/project/dataset/d1/version?sourceFile=%E5%9B%BE%E7%BA%B8%201.dwg");
    // The body is an empty object, so the id of 55 set above is not in it; the 11 checked below
    // comes from the answer.
    EXPECT_EQ(BodyJson(*sent), web::json::value::object());
    EXPECT_EQ(result.id, 11);
    EXPECT_EQ(result.version, 4);

    EXPECT_FALSE(ZelWebService::CreateVersion(err, request, result));
    // The result still holds the 11 of the first call, not the 99 in the 409 body: a refused
    // answer must leave the caller's object untouched.
    EXPECT_EQ(result.id, 11);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(VersionOperations, CreateVersionByWispSendsLengthAndVersion) {
    // Here the version sits under "data", unlike the flat object that answers CreateVersion, and
    // the id must still be found.
    Service().Script("PUT", "/project/dataset/d1/doc/version",
                     ScriptedAnswer::Json(200, R"({"data": {"id": 12, "version": 2}})"));
    ErrorCode err;
    ZELHTTPPayloadVersionMVD result;
    EXPECT_TRUE(ZelWebService::CreateVersionByWisp(err, "d1", "doc-7", 2, 4096, result));
    const auto sent = Service().LastRequest();
    EXPECT_EQ(sent->target, "/project/dataset/d1/doc/version?sourceFile=doc-7");
    // The argument order is version, then length: 2 and 4096 in the call must arrive under the
    // matching names. Both are integers, so swapping them would still compile.
    EXPECT_EQ(BodyJson(*sent), JsonOf(R"({"length": 4096, "version": 2})"));
    EXPECT_EQ(result.id, 12);
}

TEST_F(VersionOperations, VersionCreationNeedsADatasetId) {
    ZELHTTPPayloadVersionMVD request;
    ZELHTTPPayloadVersionMVD result;
    // Both calls must end in the same error value, message and name. The message speaks of
    // data.dataSetId even for CreateVersionByWisp, which takes the id as a plain argument. The
    // request object is left without a dataset id on purpose.
    ExpectRefusedLocally(
        Service(),
        {{"CreateVersion",
          [&](ErrorCode& err) { return ZelWebService::CreateVersion(err, request, result); }},
         {"CreateVersionByWisp",
          [&](ErrorCode& err) {
              return ZelWebService::CreateVersionByWisp(err, "", "doc", 1, 1, result);
          }}},
        {ErrorValue::FAILED, L"data.dataSetId is empty.", L"GenericError"});
}

// Pins the number behind each metadata key, since the text goes into requests as a query value or
// a member name. Reordering the enumerators would silently send another key. Numbers just outside
// the range, 6 and -1, give an empty text.
TEST_F(VersionOperations, MetaKeyTexts) {
    const std::pair<int, std::wstring> cases[] = {
        {0, L"SpaceConfigVersion"},
        {1, L"AxisGridVersions"},
        {2, L"BuildingItemVersions"},
        {3, L"BuildingItemElevationSetVersions"},
        {4, L"BuildingItemAxisGridVersions"},
        {5, L"BuildingItemCoordinateVersions"},
        {6, L""},
        {-1, L""},
    };
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(ZelWebService::DatasetMetaKeyToString(static_cast<DatasetMetaKey>(key)), text)
            << key;
    }
}

TEST_F(VersionOperations, GetDatasetMetaReturnsTheBodyVerbatim) {
    Service().Script("GET", "/project/version/v1/meta",
                     {ScriptedAnswer::Text(200, "3, 不是 JSON"), ScriptedAnswer::Json(200, "[1]"),
                      ScriptedAnswer::Json(404, "{}")});
    ErrorCode err;
    // The body is handed back as it came, although it is plain text and not JSON.
    EXPECT_EQ(ZelWebService::GetDatasetMeta(err, BuildingItemAxisGridVersions, L"v1"),
              L"3, 不是 JSON");
    EXPECT_EQ(Service().LastRequest()->target,
              "/project/version/v1/meta?key=BuildingItemAxisGridVersions");
    // The unknown key 9 is not refused locally: the request goes out with an empty "key=" and its
    // answer is returned like any other.
    EXPECT_EQ(ZelWebService::GetDatasetMeta(err, static_cast<DatasetMetaKey>(9), L"v1"), L"[1]");
    EXPECT_EQ(Service().LastRequest()->target, "/project/version/v1/meta?key=");
    EXPECT_TRUE(ErrorLines().empty());

    // The third answer is a 404, so its "{}" is dropped in favour of an empty string and one error
    // line with the status. The check above for no lines has to stand before this call.
    EXPECT_EQ(ZelWebService::GetDatasetMeta(err, SpaceConfigVersion, L"v1"), L"");
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]IVersion::GetDatasetMeta - code:404"});
}

// An ErrorCode that already holds an error does not stop these calls. They log the earlier error
// with its location, still send the request, and leave the held error in place even when they
// succeed.
TEST_F(VersionOperations, MetaOperationsReportAnErrorAlreadyHeld) {
    Service().Script("GET", "/project/version/v1/meta", ScriptedAnswer::Text(200, "7"));
    Service().Script("POST", "/project/version/v1/meta", ScriptedAnswer::Json(200, "{}"));
    const struct {
        const char* function;
        std::function<bool(ErrorCode&)> call;
    } cases[] = {
        {"zel::ZelWebService::GetDatasetMeta",
         [](ErrorCode& err) {
             // Comparing the text with the scripted "7" turns the result into a bool, so both
             // operations fit one table and a true proves that the request was carried out.
             return ZelWebService::GetDatasetMeta(err, SpaceConfigVersion, L"v1") == L"7";
         }},
        {"zel::ZelWebService::UpsertDatasetMeta",
         [](ErrorCode& err) {
             return ZelWebService::UpsertDatasetMeta(err, SpaceConfigVersion, L"7", L"v1");
         }},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        ErrorCode err;
        err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier failure"));
        EXPECT_TRUE(c.call(err)) << c.function;  // the frame carries on
        EXPECT_EQ(err.GetErrorMessage(), L"earlier failure");
        const auto lines = logging::CapturedLines();
        // Other lines may be captured as well, so the record is searched for by its located flag
        // and not taken by position. The iterator points into the local copy, which must outlive
        // it, and is compared with end() before it is dereferenced.
        const auto located =
            std::find_if(lines.begin(), lines.end(), [](const auto& line) { return line.located; });
        ASSERT_NE(located, lines.end()) << c.function;
        EXPECT_EQ(located->message, L"传入的ErrorCode，已有错误存在:earlier failure");
        EXPECT_EQ(located->file, "NetworkProject");
        EXPECT_EQ(located->function, c.function);
        EXPECT_EQ(located->tag, L"[ZELSDK]");
    }
}

TEST_F(VersionOperations, UpsertDatasetMetaPostsOneMember) {
    // The first body is labelled JSON but is not valid JSON, and the call still succeeds: the
    // status alone decides, and the body is not parsed.
    Service().Script("POST", "/project/version/v%201/meta",
                     {ScriptedAnswer::Json(200, "not read"), ScriptedAnswer::Json(500, "{}")});
    ErrorCode err;
    EXPECT_TRUE(ZelWebService::UpsertDatasetMeta(err, SpaceConfigVersion, L"12", L"v 1"));
    // The key's text becomes the member name and the value stays a string, "12" and not 12.
    EXPECT_EQ(BodyJson(*Service().LastRequest()), JsonOf(R"({"SpaceConfigVersion": "12"})"));
    EXPECT_FALSE(ZelWebService::UpsertDatasetMeta(err, AxisGridVersions, L"3", L"v 1"));
    EXPECT_EQ(BodyJson(*Service().LastRequest()), JsonOf(R"({"AxisGridVersions": "3"})"));
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{L"IVersion::UpsertDatasetMeta - code:500"});
}

TEST_F(VersionOperations, VersionsByIdsAppendOnSuccess) {
    Service().Script("POST", "/project/v2/versions/byids",
                     ScriptedAnswer::Json(200, R"({"code": 10000, "data": [
                         {"dataSetId": "d1", "id": 11, "version": 1, "status": "WIP"},
                         {"dataSetId": "d2", "id": 12, "version": 3, "suiteCount": 2}]})"));
    ErrorCode err;
    // The vector starts with one entry to show that results are appended, not written over: 1 + 2
    // gives the 3 checked below, with the new entries from index 1.
    std::vector<ZELHTTPDatasetBaseInfo> result(1);
    EXPECT_TRUE(ZelWebService::GetDatasetVersionAccordingMVD(err, "base", {11, 12}, result));
    const auto sent = Service().LastRequest();
    EXPECT_EQ(sent->target, "/project/v2/versions/byids?mvd=base");
    EXPECT_EQ(BodyJson(*sent), JsonOf("[11, 12]"));
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[1].dataSetId, L"d1");
    EXPECT_EQ(result[1].status, L"WIP");
    EXPECT_EQ(result[2].version, 3);
    EXPECT_EQ(result[2].suiteCount, 2);

    // An empty id list is still sent, as "[]". The same scripted answer serves again and adds two
    // more entries, so the size goes from 3 to 5.
    EXPECT_TRUE(ZelWebService::GetDatasetVersionAccordingMVD(err, "m 1", {}, result));
    EXPECT_EQ(Service().LastRequest()->target, "/project/v2/versions/byids?mvd=m%201");
    EXPECT_EQ(BodyJson(*Service().LastRequest()), JsonOf("[]"));
    EXPECT_EQ(result.size(), 5u);
}

TEST_F(VersionOperations, VersionsByIdsFailuresAppendNothing) {
    // The number after "code:" is the HTTP status. A 200 answer refused for its body code 20001
    // therefore logs "code:200".
    const std::wstring failure = L"ZelWebService::GetDatasetVersionAccordingMVD - code:";
    const struct {
        ScriptedAnswer answer;
        bool result;
        std::vector<std::wstring> logs;
    } cases[] = {
        {ScriptedAnswer::Json(200, R"({"code": 20001, "data": [{"id": 1}]})"),
         false,
         {failure + L"200"}},
        {ScriptedAnswer::Json(404, R"({"code": 10000, "data": [{"id": 1}]})"),
         false,
         {failure + L"404"}},
        // The reader's refusal of a data that is not an array is not looked at.
        {ScriptedAnswer::Json(200, R"({"code": 10000, "data": {"id": 1}})"), true, {}},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        Service().Script("POST", "/project/v2/versions/byids", c.answer);
        ErrorCode err;
        // Two entries are present beforehand, so the size check catches both an append and a
        // clearing of the caller's vector.
        std::vector<ZELHTTPDatasetBaseInfo> result(2);
        EXPECT_EQ(ZelWebService::GetDatasetVersionAccordingMVD(err, "base", {1}, result), c.result)
            << c.answer.body;
        EXPECT_EQ(result.size(), 2u) << c.answer.body;
        EXPECT_EQ(ErrorLines(), c.logs) << c.answer.body;
    }
}

TEST_F(VersionOperations, VersionsByIdsRetriedAppendOnce) {
    // A lost connection and a 503 come before the good answer, which makes three requests. As
    // failed attempts append nothing, the vector ends with two entries and no duplicates.
    Service().Script("POST", "/project/v2/versions/byids",
                     {ScriptedAnswer::Dropped(), ScriptedAnswer::Json(503, "{}"),
                      ScriptedAnswer::Json(200, R"({"code": 10000, "data": [{"id": 1},
                                                                            {"id": 2}]})")});
    ErrorCode err;
    std::vector<ZELHTTPDatasetBaseInfo> result;
    EXPECT_TRUE(http::SendNormalRequestWithRetry(&ZelWebService::GetDatasetVersionAccordingMVD,
                                                 false, err, std::string("base"),
                                                 std::vector<int>{1, 2}, result));
    EXPECT_EQ(Service().RequestCount(), 3u);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].id, 1);
    EXPECT_EQ(result[1].id, 2);
}

// An empty condition is refused before anything is sent. GetDatasetVersionByMvd differs: it
// replaces an empty condition with "base".
TEST_F(VersionOperations, VersionsByIdsNeedAnMvdCondition) {
    ErrorCode err;
    std::vector<ZELHTTPDatasetBaseInfo> result;
    EXPECT_FALSE(ZelWebService::GetDatasetVersionAccordingMVD(err, "", {1}, result));
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    const auto category = HeldCategory<GenericError>(err);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetName(), L"GenericError");
    EXPECT_EQ(category->GetErrorMessage(), L"mvd is invalid");
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{
                  L"ZelWebService::GetDatasetVersionAccordingMVD()未正常执行：MVDCondition为空"});
    EXPECT_EQ(Service().RequestCount(), 0u);
}

TEST_F(VersionOperations, VersionByMvdAsksForLatestOrANumber) {
    // The last path segment varies with the version asked for, so the answer is scripted for a
    // prefix and the exact target is compared in the loop.
    Service().ScriptPrefix("GET", "/project/v2/datasets/d1/version/",
                           ScriptedAnswer::Json(200, R"({"data": {"id": 31, "version": 3,
                                                        "dataSetId": "d1"}})"));
    // Version -1 asks for "latest" and sets onlySuccess to true; other numbers go into the path
    // with onlySuccess false. Zero counts as a number, not as "latest".
    const struct {
        int version;
        std::string mvd;
        std::string target;
    } cases[] = {
        {-1, "", "/project/v2/datasets/d1/version/latest?onlySuccess=true&mvd=base"},
        {3, "m1", "/project/v2/datasets/d1/version/3?onlySuccess=false&mvd=m1"},
        {0, "a b", "/project/v2/datasets/d1/version/0?onlySuccess=false&mvd=a%20b"},
    };
    for (const auto& c : cases) {
        ErrorCode err;
        ZELHTTPPayloadVersionMVD result;
        EXPECT_TRUE(ZelWebService::GetDatasetVersionByMvd(err, result, "d1", c.version, c.mvd));
        EXPECT_EQ(Service().LastRequest()->target, c.target);
        EXPECT_EQ(result.id, 31);
    }
}

TEST_F(VersionOperations, VersionByMvdFailures) {
    Service().Script("GET", "/project/v2/datasets/d1/version/latest",
                     ScriptedAnswer::Json(404, R"({"id": 1})"));
    ErrorCode err;
    ZELHTTPPayloadVersionMVD result;
    // A value that the scripted 404 body does not contain (its id is 1) shows that failures leave
    // the result alone. It must survive both the refused answer and the refused argument.
    result.id = 77;
    EXPECT_FALSE(ZelWebService::GetDatasetVersionByMvd(err, result, "d1", -1, ""));
    EXPECT_EQ(result.id, 77);
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"[ZELSDK]ZelWebService::GetDatasetVersionByMvd - code:404"});

    logging::ClearCapture();
    // The first half has sent a request, so the record is emptied here; otherwise the count of
    // zero at the end could not hold.
    Service().ClearRequests();
    ErrorCode argumentErr;
    EXPECT_FALSE(ZelWebService::GetDatasetVersionByMvd(argumentErr, result, "", 1, "base"));
    EXPECT_EQ(argumentErr.GetValue(), ErrorValue::HTTP_ERROR);
    const auto category = HeldCategory<HttpError>(argumentErr);
    ASSERT_TRUE(category);
    EXPECT_EQ(category->GetName(), L"Invalid argument");
    EXPECT_EQ(category->GetErrorMessage(), L"datasetId is empty");
    // This 400 is not an answer from the service: the refusal builds the HttpError itself, before
    // any request is made.
    EXPECT_EQ(category->GetCode(), 400);
    EXPECT_EQ(category->GetSubCode(), 0);
    EXPECT_EQ(ErrorLines(), std::vector<std::wstring>{
                                L"[ZELSDK][ZelWebService::GetDatasetVersionByMvd] invalid input"});
    EXPECT_EQ(Service().RequestCount(), 0u);
    EXPECT_EQ(result.id, 77);
}

}  // namespace
}  // namespace zel
