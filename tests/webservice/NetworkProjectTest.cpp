// The request core: path filling and encoding, bodies, the request as sent under each service
// key, the configured timeout, the status test and the answer readers.

#include <gtest/gtest.h>

#include <cpprest/http_msg.h>
#include <cpprest/uri_builder.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ZelCommon/Testing.h"
#include "ZelLogging/Control.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkProject.h"
#include "webservice/RequestCore.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::ScriptedAnswer;
using web::http::methods;
using ZelWebService::core::RequestPath;
using ZelWebService::core::ServiceRequest;

// ----- paths and queries -------------------------------------------------------------------------

struct PathCase {
    // The label becomes the last part of the generated test name, so it has to be unique within
    // the suite and hold only letters, digits and underscores.
    const char* label;
    // A callable instead of a ready string, so the path is built while the test runs and not while
    // the parameters are being registered.
    std::function<std::wstring()> build;
    // The complete text, query included, since the test compares the whole result and not parts of
    // it.
    std::wstring expected;
};

class RequestPathTest : public ::testing::TestWithParam<PathCase> {};

// Filling, appending and encoding are pure text work, so these cases need neither a service nor an
// ErrorCode.
TEST_P(RequestPathTest, BuildsTheExpectedText) {
    EXPECT_EQ(GetParam().build(), GetParam().expected);
}

// The last argument names each case by its label. Without it the cases would be numbered, and a
// failure would not tell which rule broke.
INSTANTIATE_TEST_SUITE_P(
    PathCases, RequestPathTest,
    ::testing::Values(
        PathCase{"OrdinaryIdsUnchanged",
                 [] {
                     // Letters, digits and the marks - . _ ~ pass through unencoded, so ordinary
                     // ids stay readable in the path. The two calls also cover both string kinds
                     // that Fill takes, wide and narrow.
                     return RequestPath(L"/datasets/{datasetId}/versions/{versionId}")
                         .Fill(L"{datasetId}", std::wstring(L"3f2a9c1e-5B7D_4e21.9a0c~1"))
                         .Fill(L"{versionId}", std::string("42"))
                         .Text();
                 },
                 L"/datasets/3f2a9c1e-5B7D_4e21.9a0c~1/versions/42"},
        PathCase{"FillEncodesOneSegment",
                 [] {
                     // Every reserved character in the value is escaped, so it stays within one
                     // segment: the slash becomes %2F and the question mark %3F. The percent sign
                     // becomes %25, which means a value that is already encoded would be encoded a
                     // second time.
                     return RequestPath(L"/teams/{teamId}/members")
                         .Fill(L"{teamId}", std::wstring(L"a/b?c=d&e#f g%"))
                         .Text();
                 },
                 L"/teams/a%2Fb%3Fc%3Dd%26e%23f%20g%25/members"},
        PathCase{"SegmentEncodesParentReference",
                 [] { return RequestPath(L"/v2/projects").Segment(L"id", L"../x").Text(); },
                 L"/v2/projects/..%2Fx"},
        PathCase{"DotSegmentsEncodedWhole",
                 [] { return RequestPath(L"/a").Segment(L"a", L"..").Segment(L"b", L".").Text(); },
                 L"/a/%2E%2E/%2E"},
        PathCase{"NonAsciiAsUtf8",
                 [] { return RequestPath(L"/f").Segment(L"id", L"图纸 1").Text(); },
                 L"/f/%E5%9B%BE%E7%BA%B8%201"},
        PathCase{"NarrowSegmentIsUtf8",
                 [] {
                     // The three bytes are the UTF-8 form of one character. They are decoded to
                     // wide text first, and encoding gives the same three bytes back as %E5%9B%BE.
                     return RequestPath(L"/f")
                         .Segment(L"id", utils::Utf8ToUnicode("\xE5\x9B\xBE"))
                         .Text();
                 },
                 L"/f/%E5%9B%BE"},
        PathCase{"LiteralAsIs",
                 [] {
                     // Literal adds its text without encoding and without a slash of its own, so
                     // the separators must be in the pieces. A variable part therefore goes
                     // through EncodePathSegment before it is handed over.
                     return RequestPath(L"/config/scope/Project/")
                         .Literal(ZelWebService::core::EncodePathSegment(L"p1"))
                         .Literal(L"/type/SpaceConfig")
                         .Text();
                 },
                 L"/config/scope/Project/p1/type/SpaceConfig"},
        PathCase{"QueryInCallOrder",
                 [] {
                     // The first Query call writes the question mark and later ones write an
                     // ampersand. Members keep the order of the calls and are not sorted, and
                     // booleans are written as 1 and 0.
                     return RequestPath(L"/projects")
                         .Query(L"scenario", std::string("DEFAULT"))
                         .Query(L"page", 3)
                         .Query(L"all", true)
                         .Query(L"none", false)
                         .Text();
                 },
                 L"/projects?scenario=DEFAULT&page=3&all=1&none=0"},
        PathCase{
            "QueryValueCannotAddMembers",
            [] { return RequestPath(L"/q").Query(L"status", L"Ongoing&owner=x#y+z;w").Text(); },
            L"/q?status=Ongoing%26owner%3Dx%23y%2Bz%3Bw"},
        PathCase{"QueryNonAsciiAndBlanks",
                 [] { return RequestPath(L"/q").Query(L"name", L"滨江 中心").Text(); },
                 L"/q?name=%E6%BB%A8%E6%B1%9F%20%E4%B8%AD%E5%BF%83"},
        PathCase{"QueryAfterExistingQuery",
                 [] { return RequestPath(L"/q?a=1").Query(L"b", L"2").Text(); }, L"/q?a=1&b=2"},
        PathCase{"LargeNumbers",
                 [] { return RequestPath(L"/q").Query(L"n", int64_t{1} << 40).Text(); },
                 L"/q?n=1099511627776"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.label; });

// Holds the encoding of query values to what the cpprest builder produces, so a value looks the
// same on the wire whichever of the two wrote it.
TEST(RequestPathEncodingTest, QueryValuesMatchTheUriBuilder) {
    // The samples cover separators, other reserved marks, unreserved marks, non-ASCII text and
    // characters that a URI may not hold unescaped.
    const std::wstring samples[] = {L"a b",  L"&=+;#%", L"/?:@!$'()*,",
                                    L"~._-", L"中文",   L"\"<>[]{}|\\^`"};
    for (const auto& sample : samples) {
        // The builder starts from the same /q, so the two complete texts can be compared without
        // cutting out the value.
        web::uri_builder builder(web::uri(ZSTR("/q")));
        builder.append_query(ZSTR("v"), toStringT(sample));
        // The cpprest string type is wide on Windows and narrow elsewhere, so its text is
        // converted before it is compared with a wide string.
        EXPECT_EQ(RequestPath(L"/q").Query(L"v", sample).Text(), fromStringT(builder.to_string()))
            << utils::toString(sample);
    }
}

// ----- bodies ------------------------------------------------------------------------------------

TEST(JsonBodyTest, ObjectMembersAreSortedByName) {
    // The members are handed over as name, description, count, which is not alphabetical, so the
    // sorted output cannot come from the order of the input.
    const auto body =
        ZelWebService::core::JsonObject({{L"name", ZelWebService::core::JsonString(L"项目")},
                                         {L"description", ZelWebService::core::JsonString(L"")},
                                         {L"count", web::json::value::number(3)}});
    // An empty string is still written as a member. Leaving it out would be a different request
    // for a service that tells absent from empty.
    EXPECT_EQ(fromStringT(body.serialize()),
              L"{\"count\":3,\"description\":\"\",\"name\":\"项目\"}");
}

// ----- timeout -----------------------------------------------------------------------------------

TEST(ClientTimeoutTest, SecondsBecomeMicroseconds) {
    // 30 seconds times 1,000,000 gives the 30000000 expected below. Reading the value back in
    // microseconds would show any slip in the unit.
    const auto config = ZelWebService::core::ClientConfigWithTimeout(std::chrono::seconds(30));
    EXPECT_EQ(config.timeout<std::chrono::microseconds>().count(), 30000000);
}

// GetHttpTimeout keeps the value of its first read for the life of the process, so a later change
// of the configuration does not reach it.
TEST(ClientTimeoutTest, ConfiguredTimeoutIsReadOnce) {
    ASSERT_TRUE(config::SetHttpTimeout(30));
    // An earlier test in the same process may already have caused the one read, so the test
    // remembers whatever comes back and does not assume 30 seconds.
    const auto first = ZelWebService::core::GetHttpTimeout();
    // The counter is cleared after the first call, so the zero expected below speaks only of the
    // second one.
    config::ResetReadCounts();
    ASSERT_TRUE(config::SetHttpTimeout(45));

    EXPECT_EQ(ZelWebService::core::GetHttpTimeout(), first);
    EXPECT_EQ(config::HttpTimeoutReadCount(), 0u);
    // The configuration is shared by the whole process. Without this the 45 seconds would carry
    // over into later tests.
    config::ResetConfig();
}

// ----- the request as sent -----------------------------------------------------------------------

class RequestCoreTest : public test::SingleAttemptFixture {};

// The name is reported without its braces, and the first open placeholder in path order is the one
// reported.
TEST(RequestPathPlaceholderTest, NamesThePlaceholderLeftUnfilledOnly) {
    // A fresh path for every expectation, so what one of them fills cannot affect the next.
    const auto twoIds = [] { return RequestPath(L"/datasets/{datasetId}/versions/{versionId}"); };
    EXPECT_EQ(twoIds().UnfilledPlaceholder(), std::optional<std::wstring>(L"datasetId"));
    EXPECT_EQ(twoIds().Fill(L"{datasetId}", std::wstring(L"d")).UnfilledPlaceholder(),
              std::optional<std::wstring>(L"versionId"));
    // A value holding braces is encoded, so it never reads as a placeholder.
    EXPECT_EQ(twoIds()
                  .Fill(L"{datasetId}", std::wstring(L"{x}"))
                  .Fill(L"{versionId}", std::string("1"))
                  .UnfilledPlaceholder(),
              std::nullopt);
    // The same holds for query values: the braces are percent-encoded when the value is added, so
    // only the path template itself can contain a placeholder.
    EXPECT_EQ(RequestPath(L"/q").Query(L"filter", L"{a}").UnfilledPlaceholder(), std::nullopt);
}

// The check sits in Send, so it catches a forgotten Fill however the request was made, and it acts
// before anything reaches the service.
TEST_F(RequestCoreTest, APathWithAnUnfilledPlaceholderIsNeverSent) {
    struct Case {
        const char* label;
        web::http::method method;
        // The request is made inside the loop, after the log capture has been cleared, so whatever
        // it logs belongs to its own case.
        std::function<ServiceRequest()> request;
    };
    const Case cases[] = {
        {"GetOfABuiltPath", methods::GET,
         [] {
             // Hands over the path object itself, with its placeholder still open.
             return ServiceRequest(ServiceKey::Project, methods::GET,
                                   RequestPath(L"/teams/{teamId}/members"));
         }},
        {"PostOfAPathText", methods::POST,
         [] {
             // Hands over plain text. Text() leaves the open placeholder in its braces, so Send
             // can still recognise it.
             return ServiceRequest(ServiceKey::Project, methods::POST,
                                   RequestPath(L"/teams/{teamId}/members").Text());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without clearing, the second case would also see the line of the first, and the exact
        // comparison below would fail.
        logging::ClearCapture();
        ErrorCode err;
        // Zero is not an HTTP status, so a caller can tell that no answer arrived at all.
        EXPECT_EQ(c.request().Send(err).status_code(), 0);
        test::ExpectGenericFailure(err, ErrorValue::FAILED, L"teamId is not filled");
        // The line carries the method and the placeholder name but not the path. Comparing the
        // whole vector also rules out a second line.
        EXPECT_EQ(test::ErrorLines(),
                  std::vector<std::wstring>{L"[ZELSDK]ZelWebService - " + fromStringT(c.method) +
                                            L" refused: teamId is not filled"});
    }
    // Checked after the loop, so it covers both cases together.
    EXPECT_EQ(Service().RequestCount(), 0u);
}

// The fixture gives every service key a base URL with its own first path segment, so the target
// that arrives shows which URL was used.
TEST_F(RequestCoreTest, EachServiceKeyUsesItsBaseUrl) {
    const std::vector<std::pair<std::wstring, std::string>> keys = {
        {ServiceKey::Project, "project"},
        {ServiceKey::Structure, "structure"},
        {ServiceKey::Module, "module"},
        {ServiceKey::Message, "message"},
        {ServiceKey::Authorization, "authorization"},
        {ServiceKey::VxProxy, "vxproxy"}};
    // One answer for every method and path. A request sent to the wrong base would still be
    // recorded, and the target comparison would then show where it went.
    Service().ScriptPrefix("*", "/", ScriptedAnswer::Json(200, "{}"));
    for (const auto& [key, name] : keys) {
        ErrorCode err;
        const auto response = ServiceRequest(key, methods::GET, L"/probe?x=1").Send(err);
        EXPECT_EQ(response.status_code(), 200);
        const auto request = Service().LastRequest();
        ASSERT_TRUE(request);
        // For the Module key this gives /module/probe?x=1: the base segment is put in front, and
        // the query in the path text is kept.
        EXPECT_EQ(request->target, "/" + name + "/probe?x=1");
        // The counts are kept per key and each key is used once here, so 1 means that one request
        // looks up its URL exactly once.
        EXPECT_EQ(config::ServiceUrlReadCount(key), 1u) << name;
    }
}

// The members are given as b, a and arrive as a, b, so the object is sorted on the way out here
// too.
TEST_F(RequestCoreTest, SendsMethodJsonBodyAndHeaders) {
    Service().Script("PUT", "/project/items/i1", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    // The path is relative to the base URL of the key, which supplies the /project part scripted
    // above.
    ServiceRequest(ServiceKey::Project, methods::PUT, L"/items/i1")
        .Body(ZelWebService::core::JsonObject(
            {{L"b", ZelWebService::core::JsonString(L"二")}, {L"a", web::json::value::number(1)}}))
        .Header(L"project", L"p1")
        .Send(err);

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "PUT");
    EXPECT_EQ(request->body, "{\"a\":1,\"b\":\"二\"}");
    EXPECT_EQ(request->Header("project"), "p1");
    // Searching for the media type, not comparing the whole header, leaves room for a charset
    // parameter after it.
    EXPECT_NE(request->Header("Content-Type").find("application/json"), std::string::npos);
}

// The text has z before a on purpose. Had it been parsed and serialized again, the members would
// arrive sorted.
TEST_F(RequestCoreTest, SendsATextBodyAsItIs) {
    Service().Script("POST", "/structure/upload", ScriptedAnswer::Json(200, "{}"));
    ErrorCode err;

    ServiceRequest(ServiceKey::Structure, methods::POST, L"/upload")
        .TextBody(L"{\"z\":1,\"a\":\"文\"}")
        .Send(err);

    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->body, "{\"z\":1,\"a\":\"文\"}");
}

// Neither request is given a body, and the core must not add one, such as an empty object or the
// text null.
TEST_F(RequestCoreTest, GetAndDeleteSendNoBody) {
    Service().ScriptPrefix("*", "/project/", ScriptedAnswer::Json(200, "{}"));
    for (const auto& method : {methods::GET, methods::DEL}) {
        ErrorCode err;
        ServiceRequest(ServiceKey::Project, method, L"/x").Send(err);
        const auto request = Service().LastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, method);
        EXPECT_TRUE(request->body.empty());
    }
}

// ToBaseUrl takes the address itself in place of a service key, so no service segment such as
// /project appears in the target.
TEST_F(RequestCoreTest, FullUrlRequestsGoThere) {
    Service().Script("GET", "/storage/file.bin", ScriptedAnswer::Bytes(200, "bytes"));
    ErrorCode err;

    const auto response = ServiceRequest::ToBaseUrl(utils::toWstring(Service().Origin()),
                                                    methods::GET, L"/storage/file.bin")
                              .Send(err);

    EXPECT_EQ(response.status_code(), 200);
    EXPECT_EQ(Service().LastRequest()->target, "/storage/file.bin");
}

TEST_F(RequestCoreTest, ConfiguredTimeoutEndsASilentAnswer) {
    // The answer takes four seconds against a limit of one, a gap wide enough that a slow machine
    // cannot turn the timeout into a success.
    Service().Script("GET", "/project/slow",
                     ScriptedAnswer::Json(200, "{}").Delayed(std::chrono::seconds(4)));
    ErrorCode err;

    // The limit is set on this request alone, so the configured timeout stays as it is and needs
    // no reset.
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, L"/slow")
                              .Timeout(std::chrono::seconds(1))
                              .Send(err);

    EXPECT_EQ(response.status_code(), 0);
    // A timeout counts as a connection failure: the ErrorCode holds an HttpError with the
    // connection error name, although no HTTP status was ever received.
    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetName(), ZelWebService::kConnectionErrorName);
}

// A broken connection does not throw out of Send. It shows as status 0 together with a filled
// ErrorCode, so callers have to look at one of them.
TEST_F(RequestCoreTest, TransportFailureLeavesTheNetworkHttpError) {
    Service().Script("GET", "/project/gone", ScriptedAnswer::Dropped());
    ErrorCode err;

    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, L"/gone").Send(err);

    EXPECT_EQ(response.status_code(), 0);
    EXPECT_EQ(err.GetValue(), ZelWebService::kTransportFailure);
    EXPECT_TRUE(test::HeldCategory<HttpError>(err));
}

// ----- status test -------------------------------------------------------------------------------

class StatusTest : public RequestCoreTest, public ::testing::WithParamInterface<int> {};

// Success codes such as 201 and 204 fail as well. The body carries code 10000 for every status, so
// the verdict can come only from the status.
TEST_P(StatusTest, OnlyTwoHundredPasses) {
    const int status = GetParam();
    Service().Script("GET", "/project/s", ScriptedAnswer::Json(status, R"({"code":10000})"));
    ErrorCode err;
    const auto response = ServiceRequest(ServiceKey::Project, methods::GET, L"/s").Send(err);

    // The caller supplies the start of the log line, which is how a line names the operation that
    // failed.
    const bool passed = ZelWebService::core::CheckStatus(response, L"[ZELSDK]ZelWebService::Probe");

    EXPECT_EQ(passed, status == 200);
    const auto lines = test::ErrorLines();
    // A pass logs nothing. A failure logs one line, for 404 the given prefix followed by " -
    // code:404", and Send adds none of its own.
    if (status == 200) {
        EXPECT_TRUE(lines.empty());
    } else {
        EXPECT_EQ(lines, std::vector<std::wstring>{L"[ZELSDK]ZelWebService::Probe - code:" +
                                                   std::to_wstring(status)});
    }
}

INSTANTIATE_TEST_SUITE_P(StatusCodes, StatusTest,
                         ::testing::Values(200, 201, 204, 400, 404, 500, 503));

// ----- answers and envelope ----------------------------------------------------------------------

TEST_F(RequestCoreTest, ReadJsonChecksTheContentType) {
    // The first two answers have the same body and differ only in content type, so any difference
    // in the result comes from that header.
    Service().Script("GET", "/project/json", ScriptedAnswer::Json(200, R"({"a":[1]})"));
    Service().Script("GET", "/project/text", ScriptedAnswer::Text(200, R"({"a":[1]})"));
    Service().Script("GET", "/project/empty", ScriptedAnswer::Empty(200));
    ErrorCode err;
    const auto get = [&](const std::wstring& path) {
        return ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err);
    };

    EXPECT_TRUE(ZelWebService::core::ReadJson(get(L"/json")).has_array_field(ZSTR("a")));
    // A body that would parse is still refused when it is not labelled as JSON, and the refusal is
    // an exception that the caller has to handle.
    EXPECT_THROW(ZelWebService::core::ReadJson(get(L"/text")), web::http::http_exception);
    EXPECT_TRUE(
        ZelWebService::core::ReadJsonAnyContentType(get(L"/text")).has_array_field(ZSTR("a")));
    // An answer without a body is not an error but gives a null value, so callers must check the
    // type before reading members.
    EXPECT_TRUE(ZelWebService::core::ReadJson(get(L"/empty")).is_null());
}

struct MarkCase {
    // The complete answer text, not only the code member, because the outer shape of the answer is
    // also under test.
    const char* body;
    int mark;
    bool accepted;
};

class SuccessMarkTest : public ::testing::TestWithParam<MarkCase> {};

// The answer must be an object whose code is an integer equal to the mark. Anything else gives
// false and does not throw.
TEST_P(SuccessMarkTest, IntegerCodeMustEqualTheMark) {
    const auto body = test::JsonOf(GetParam().body);
    EXPECT_EQ(ZelWebService::HasSuccessMark(body, GetParam().mark), GetParam().accepted)
        << GetParam().body;
}

// The near misses matter most: 10000.5 would match if cut to an integer, and 4294977296 is 2^32 +
// 10000, so it would match if cut to 32 bits. Text, an array around the object and null are
// refused too, while zero is a valid mark.
INSTANTIATE_TEST_SUITE_P(MarkBodies, SuccessMarkTest,
                         ::testing::Values(MarkCase{R"({"code":10000,"data":1})", 10000, true},
                                           MarkCase{R"({"code":10001})", 10000, false},
                                           MarkCase{R"({"code":"10000"})", 10000, false},
                                           MarkCase{R"({"code":10000.5})", 10000, false},
                                           MarkCase{R"({"code":4294977296})", 10000, false},
                                           MarkCase{R"({"data":1})", 10000, false},
                                           MarkCase{R"([{"code":10000}])", 10000, false},
                                           MarkCase{"null", 10000, false},
                                           MarkCase{R"({"code":0})", 0, true}));

// Acceptance needs both a 200 status and the 10000 mark. Each failing answer breaks just one of
// the two, and all three carry the same data.
TEST_F(RequestCoreTest, ExtractSuccDataGivesThePayloadOfAnAcceptedAnswer) {
    Service().Script("GET", "/project/ok",
                     ScriptedAnswer::Json(200, R"({"code":10000,"data":[7]})"));
    Service().Script("GET", "/project/refused",
                     ScriptedAnswer::Json(200, R"({"code":500,"data":[7]})"));
    Service().Script("GET", "/project/failed",
                     ScriptedAnswer::Json(500, R"({"code":10000,"data":[7]})"));
    const auto extract = [&](const std::wstring& path, web::json::value& data) {
        ErrorCode err;
        return ZelWebService::ExtractSuccData(
            ServiceRequest(ServiceKey::Project, methods::GET, path).Send(err), data);
    };

    // Starting from a known text shows that the payload replaces the old value and is not merged
    // into it.
    web::json::value data = web::json::value::string(ZSTR("before"));
    ASSERT_TRUE(extract(L"/ok", data));
    EXPECT_EQ(data.serialize(), ZSTR("[7]"));
    for (const auto* path : {L"/refused", L"/failed"}) {
        // A new value in every pass, so a write by the first path could not be hidden by the
        // second.
        web::json::value untouched = web::json::value::string(ZSTR("before"));
        EXPECT_FALSE(extract(path, untouched));
        EXPECT_EQ(untouched.as_string(), ZSTR("before"));
    }
}

// ----- check errors ------------------------------------------------------------------------------

TEST(CheckErrorTest, AssignsValueAndCategory) {
    ErrorCode err;
    ZelWebService::core::AssignGenericError(err, ErrorValue::INVALID_PARAMETER, L"ParameterError",
                                            L"空");
    EXPECT_EQ(err.GetValue(), ErrorValue::INVALID_PARAMETER);
    ASSERT_TRUE(test::HeldCategory<GenericError>(err));
    EXPECT_EQ(err.GetCategory()->GetName(), L"ParameterError");
    EXPECT_EQ(err.GetErrorMessage(), L"空");

    // The same ErrorCode is used again, so this also shows that a new error replaces both the
    // value and the category of the old one.
    ZelWebService::core::AssignHttpError(err, ErrorValue::HTTP_ERROR, L"Invalid argument", L"bad",
                                         400, 0);
    // HeldCategory gives something empty when another category is held, so it is checked before it
    // is used.
    const auto error = test::HeldCategory<HttpError>(err);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), 400);
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
}

}  // namespace
}  // namespace zel
