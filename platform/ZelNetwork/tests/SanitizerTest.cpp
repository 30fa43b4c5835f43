/*
 * Pins down which parts of a text stay readable and which are replaced by a mark such as "<3
 * chars>", giving the length of what was there. Path segments stay only if they are known route
 * words, which SetUp registers from two templates. URLs, request targets, JSON, free text, echoed
 * request values and exception texts each have their own rules and test. Sanitized text may be
 * sanitized again on its way, so several tests also pass results through ExpectStable.
 */
#include "ZelNetwork/Sanitizer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Bedrock/Utils.h"
#include "zelcompat/StringT.h"

namespace zel::testing_network {
namespace {

namespace ws = ZelWebService;

using Cases = std::vector<std::pair<std::wstring, std::wstring>>;

class SanitizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A segment in braces is a placeholder, so whatever stands in its place is masked, while
        // dataset, monitor and release become readable. The query value in the template does not
        // make "true" readable; only the name force stays.
        ws::AddKnownPathWords(L"/dataset/monitor/{token}/release?force=true");
        ws::AddKnownPathWords(L"/v2/projects/{projectId}");
    }

    // The REST SDK's strings are wide on Windows and narrow elsewhere, hence the conversion.
    static web::uri Uri(const std::wstring& text) { return web::uri(toStringT(text)); }

    // What was masked stays masked: a sanitized text passes unchanged.
    static void ExpectStable(const std::wstring& sanitized) {
        // A mark must be recognised as one. If "<3 chars>" were masked like ordinary text, a
        // second pass would turn it into "<9 chars>" and lose the real length.
        EXPECT_EQ(ws::SanitizeText(sanitized), sanitized) << utils::toString(sanitized);
    }
};

TEST_F(SanitizerTest, UrlsKeepRouteWordsAndMemberNamesOnly) {
    // In the first row "abc" fills the token's place and becomes "<3 chars>", "true" becomes "<4
    // chars>", and the fragment is dropped. User information is masked as one piece, so user:pw
    // counts 7. An empty value stays empty, while a query part without "=", such as se, is treated
    // as a value and masked.
    const Cases cases = {
        {L"https://store.example:8443/dataset/monitor/abc/release?force=true&token=abc#part",
         L"https://store.example:8443/dataset/monitor/<3 chars>/release?force=<4 chars>&token=<3 "
         L"chars>"},
        {L"https://store.example/dataset/monitor/A8F3C2D19B7E4F60A1B2C3D4E5F60718/release",
         L"https://store.example/dataset/monitor/<32 chars>/release"},
        {L"https://user:pw@h.example/v2/projects/p1/",
         L"https://<7 chars>@h.example/v2/projects/<2 "
         L"chars>/"},
        {L"http://h.example/storage/a.bin?sig=&se",
         L"http://h.example/<7 chars>/<5 chars>?sig=&<2 chars>"},
        {L"http://h.example", L"http://h.example/"},
    };
    for (const auto& [url, expected] : cases) {
        const auto sanitized = ws::SanitizeUrl(Uri(url));
        EXPECT_EQ(sanitized, expected) << utils::toString(url);
        ExpectStable(sanitized);
    }
}

TEST_F(SanitizerTest, ARequestTargetKeepsThePathOfItsBaseUrl) {
    // In the first row "/project" is no registered word, yet it stays, because it is what remains
    // of the absolute path once the relative path is taken off its end. The relative part follows
    // the usual rules, so tok is still masked.
    const struct {
        std::wstring absolute;
        std::wstring relative;
        std::wstring expected;
    } cases[] = {
        {L"http://127.0.0.1:9/project/dataset/monitor/tok/release?force=false",
         L"/dataset/monitor/tok/release?force=false",
         L"http://127.0.0.1:9/project/dataset/monitor/<3 chars>/release?force=<5 chars>"},
        // A client made for a signed URL: its path is the address, its query the signature.
        {L"http://127.0.0.1:9/storage/a.bin?sig=s3cr3t", L"/",
         L"http://127.0.0.1:9/storage/a.bin?sig=<6 chars>"},
        // A relative part that is no suffix of the whole shows no path in the clear.
        {L"http://127.0.0.1:9/a/b", L"/c", L"http://127.0.0.1:9/<1 chars>/<1 chars>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ws::SanitizeTarget(Uri(c.absolute), Uri(c.relative)), c.expected)
            << utils::toString(c.absolute);
    }
}

TEST_F(SanitizerTest, JsonKeepsLayoutNamesAndHarmlessValues) {
    // Numbers, booleans and null stay as they are, and so do spacing and member names. Strings are
    // masked unless their member is one of the harmless ones, here code, msg and id, or they are
    // URLs, which keep their shape. Lengths count the characters as written in the JSON source:
    // a\"b is 4, and the document nested in a string is 19 with its backslashes. Empty strings get
    // no mark.
    const Cases cases = {
        {LR"({"code": 403, "msg": "denied", "token": "abc"})",
         LR"({"code": 403, "msg": "denied", "token": "<3 chars>"})"},
        {LR"({"data":{"id":"sp1","url":"https://s.example/a.bin?sig=xyz&se=2030"}})",
         LR"({"data":{"id":"sp1","url":"https://s.example/<5 chars>?sig=<3 chars>&se=<4 chars>"}})"},
        {LR"({"msg":"see https://s.example/a?sig=q","tokens":["t1",2,true,null,{"k":"v"}]})",
         LR"({"msg":"see https://s.example/<1 chars>?sig=<1 chars>","tokens":["<2 chars>",2,true,null,{"k":"<1 chars>"}]})"},
        {LR"([{"token":"a\"b"},"plain"])", LR"([{"token":"<4 chars>"},"<5 chars>"])"},
        {LR"({"code":"10000","data":null,"token":""})",
         LR"({"code":"10000","data":null,"token":""})"},
        {LR"({"data":"{\"token\":\"abc\"}"})", LR"({"data":"<19 chars>"})"},
    };
    for (const auto& [text, expected] : cases) {
        const auto sanitized = ws::SanitizeText(text);
        EXPECT_EQ(sanitized, expected) << utils::toString(text);
        ExpectStable(sanitized);
        // Still a JSON document, so readers of an error text find its code and message.
        EXPECT_NO_THROW(web::json::value::parse(toStringT(sanitized))) << utils::toString(text);
    }
}

TEST_F(SanitizerTest, OtherTextKeepsItsWordsAndShapesItsUrls) {
    // A URL inside a sentence ends at a space, a quote or "<", so the words and tags after it
    // survive. A "://" with nothing behind it is no URL, and "{broken", which looks like JSON but
    // does not parse, is handled as plain text.
    const Cases cases = {
        {L"busy", L"busy"},
        {L"", L""},
        {L"bad http://h/s?sig=secret1 here", L"bad http://h/<1 chars>?sig=<7 chars> here"},
        {L"\"https://a/v2/projects?x\" and http://c/d?yy",
         L"\"https://a/v2/projects?<1 chars>\" and http://c/<1 chars>?<2 chars>"},
        {L"query? without url://", L"query? without url://"},
        {L"{broken", L"{broken"},
        {L"<Error><Url>https://s.example/c/a.bin?sig=zz</Url></Error>",
         L"<Error><Url>https://s.example/<1 chars>/<5 chars>?sig=<2 chars></Url></Error>"},
    };
    for (const auto& [text, expected] : cases) {
        const auto sanitized = ws::SanitizeText(text);
        EXPECT_EQ(sanitized, expected) << utils::toString(text);
        ExpectStable(sanitized);
    }
}

// Free text holds secrets the request never sent: values given to secret names, and runs that
// can only be credentials. Sentences and identifiers stay readable.
TEST_F(SanitizerTest, SecretNamesAndTokenRunsAreMaskedInFreeText) {
    // After "=" or ":" the value of a secret name is masked whatever it looks like, up to a
    // delimiter such as "&", a quote or "<". After a mere space, EditTok3nZ81 is masked but the
    // plain word "was" is kept. The run of 28 mixed characters is masked without any name before
    // it, whereas the dashed identifier stays, although it is longer. The same rules apply inside
    // the msg of a JSON text.
    const Cases cases = {
        {L"refused: sig=Ab3x9 and token: qzvk", L"refused: sig=<5 chars> and token: <4 chars>"},
        {L"X-Amz-Signature=abc&X-Amz-Credential=AKIA/2030",
         L"X-Amz-Signature=<3 chars>&X-Amz-Credential=<9 chars>"},
        {L"AccountKey=\"k1\"; accessToken : 'zz'",
         L"AccountKey=\"<2 chars>\"; accessToken : '<2 chars>'"},
        {L"<Error><Signature>Q9x/Yz=</Signature><AccessKeyId>K1</AccessKeyId></Error>",
         L"<Error><Signature><7 chars></Signature><AccessKeyId><2 chars></AccessKeyId></Error>"},
        {L"token EditTok3nZ81 refused, bearer eyJ2x",
         L"token <12 chars> refused, bearer <5 chars>"},
        {L"the token was refused; key expired", L"the token was refused; key expired"},
        {L"stale copy of 9fQ2xLmN0pRsTuVwXyZaBcDe1234 found", L"stale copy of <28 chars> found"},
        {L"dataset c9bf9e57-1685-4c89-bafb-ff5af830be8a of project p1",
         L"dataset c9bf9e57-1685-4c89-bafb-ff5af830be8a of project p1"},
        {LR"({"code":403,"msg":"token EditTok3nZ81 held, sig=abc"})",
         LR"({"code":403,"msg":"token <12 chars> held, sig=<3 chars>"})"},
    };
    for (const auto& [text, expected] : cases) {
        const auto sanitized = ws::SanitizeText(text);
        EXPECT_EQ(sanitized, expected) << utils::toString(text);
        ExpectStable(sanitized);
    }
}

TEST_F(SanitizerTest, AnAnswerThatEchoesWhatTheRequestSentIsMasked) {
    // The request is never sent; it only supplies the values to look for, tok from its path and
    // query and eyJ.a-b from its authorization header.
    web::http::http_request request(web::http::methods::PUT);
    request.set_request_uri(Uri(L"/dataset/monitor/tok/release?force=true&token=tok"));
    request.headers().add(web::http::header_names::authorization, ZSTR("Bearer eyJ.a-b"));
    // A sent value is masked only where it stands as a whole word, so tok is hidden while toke and
    // atok stay. The scheme word bearer is not part of the secret. Monitor and release also occur
    // in the request's path, but as known route words they remain readable. The value of dsId was
    // never sent; it is masked by the JSON rules.
    const Cases cases = {
        {L"token tok is not known", L"token <3 chars> is not known"},
        {L"tok, toke, atok, tok.", L"<3 chars>, toke, atok, <3 chars>."},
        {L"bearer eyJ.a-b refused", L"bearer <7 chars> refused"},
        {LR"({"code":20005,"msg":"tok held","dsId":"d1"})",
         LR"({"code":20005,"msg":"<3 chars> held","dsId":"<2 chars>"})"},
        {L"monitor release", L"monitor release"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ws::SanitizeAnswerText(text, request), expected) << utils::toString(text);
    }
}

TEST_F(SanitizerTest, ExceptionTextsAreSanitizedAndTrimmed) {
    // The trailing line break is removed and not counted, so the last query value is still "<1
    // chars>".
    EXPECT_EQ(ws::SanitizedWhat(std::runtime_error("at http://h/p?sig=1\r\n")),
              L"at http://h/<1 chars>?sig=<1 chars>");
}

}  // namespace
}  // namespace zel::testing_network
