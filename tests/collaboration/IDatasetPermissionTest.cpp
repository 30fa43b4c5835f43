// Dataset edit permissions against the scripted service: the permission decision, the read
// request, the edit-token test, the releases, the token folder and what never reaches a log.

#include "IDatasetPermission.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cpprest/json.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/ErrorCode.h"
#include "Bedrock/PermissionFileHelper.h"
#include "Bedrock/Testing.h"
#include "Bedrock/Utils.h"
#include "OperationTestSupport.h"
#include "TempFolder.h"
#include "ZelAuth/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Control.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

using logging::LogLevel;
using test::JsonOf;
using test::ScriptedAnswer;

// Runs the dataset permission calls against scripted routes and compares the returned value, the
// result text, the requests, the recorded token and the log. Asking for permission sends a write
// request and acknowledges its token; a refused write or an unusable token leads on to a read
// request with its own acknowledgement. The token of an acknowledged write is recorded under
// session and dataset, and later calls offer it again, test it or release it. Sign-in, token store
// and log capture outlive a single call, so the fixture prepares them for each test and Reset
// clears scripts, requests, log and record between the cases of a table.
const std::string kSession = "session-1";
const std::string kDataset = "d1";
// Shaped like the service's tokens, so that a leak into a log line or a text is unmistakable.
const std::string kWriteToken = "EditToken7F3A9C2E41B8D5";
// Differs from the write token, so that an acknowledgement or a record shows which of the two
// grants it belongs to.
const std::string kReadToken = "ReadToken9B1C4D7E2A6F03";
const std::string kOldToken = "EditToken0C5E8A1F7D3B92";
// A short lower-case token: masked like the long ones, whatever it looks like.
const std::string kShortToken = "qzvk";

// The routes hold the path alone, because answers are scripted by path. The queries appear in the
// full request texts further down, where they are compared.
const std::string kWriteRoute = "/project/v3/dataset/d1/xmonitor/apply";
const std::string kReadRoute = "/project/dataset/d1/smonitor/apply";
const std::string kAckRoute = "/project/dataset/d1/monitor/ack";
const std::string kEditTokenRoute = "/project/dataset/xmonitor/list";

// The form used when no token is recorded. With a record, the token comes before `ack=1` in the
// query.
const std::string kWriteRequest = "POST " + kWriteRoute + "?ack=1";
const std::string kWriteAck = "PUT " + kAckRoute + "?token=" + kWriteToken;
const std::string kReadRequest = "POST " + kReadRoute + "?ack=1";
const std::string kReadAck = "PUT " + kAckRoute + "?token=" + kReadToken;

// Compared as exact text. The scripted grants say "ok", so "success" here shows that the text is
// the library's own and not the service's message passed on.
const std::string kSuccess = R"({"code":10000,"msg":"success"})";
// Put into the result text before a call, to tell a text that was left alone from one that was
// emptied or rewritten.
const std::string kUntouched = "caller's text";

// An empty token gives "/project/dataset/monitor//release", the path that the forced release test
// checks for zero requests.
std::string ReleaseRoute(const std::string& token) {
    return "/project/dataset/monitor/" + token + "/release";
}

// The token is pasted into the JSON as it is, so it must hold no quote or backslash. `monitor`
// goes in as a number and decides the permission: 2 gives READ_WRITE, 3 gives SOFT_WRITE.
ScriptedAnswer WriteGrant(const std::string& token, int monitor) {
    return ScriptedAnswer::Json(200, R"({"code":10000,"msg":"ok","data":{"token":")" + token +
                                         R"(","monitor":)" + std::to_string(monitor) + "}}");
}

ScriptedAnswer ReadGrant() {
    return ScriptedAnswer::Json(
        200, R"({"code":10000,"msg":"ok","data":{"token":")" + kReadToken + R"(","monitor":1}})");
}

ScriptedAnswer Ok() {
    return ScriptedAnswer::Json(200, R"({"code":10000,"msg":"ok"})");
}

// The status matters as much as the body. With 409 this refusal leads on to the read request; the
// same body under status 200 counts as an unreadable answer and ends the decision with UNKNOWN.
ScriptedAnswer WriteRefusal() {
    return ScriptedAnswer::Json(409, R"({"code":20001,"msg":"数据集已被他人编辑"})");
}

ScriptedAnswer AckRefusal() {
    return ScriptedAnswer::Json(500, R"({"code":20003,"msg":"确认失败"})");
}

// The status is a parameter because a read refusal must come out the same under 200 as under 403:
// FORBID with the service's own code and message.
ScriptedAnswer ReadRefusal(int status) {
    return ScriptedAnswer::Json(status, R"({"code":20002,"msg":"无权查看"})");
}

// The only entry names the dataset "other" although the tests ask about d1, and its token is still
// the one used. The result rests on the token, not on `dsId`.
ScriptedAnswer EditTokenAnswer(const std::string& token) {
    return ScriptedAnswer::Json(200, R"({"code":10000,"data":[{"dsId":"other","monitor":9,)"
                                     R"("token":")" +
                                         token + R"("}]})");
}

// This closing line is not limited to GetDatasetPermission: a read request made on its own logs it
// as well when its acknowledgement is refused.
std::wstring GetEnd(const std::wstring& permission) {
    return L"[IDataset::GetDatasetPermission] End - EDatasetPermission::" + permission;
}

// The library reads the application-data folder once per process: every test here shares one
// local root, made before the first call.
const fs::path& LocalRoot() {
    // Static, so that the folder outlives the single test. It is declared before `set` because the
    // lambda below needs its path.
    static const test::TempFolder root("zel-permissions");
    // The value has no use of its own: a static initializer runs once, which makes the root be set
    // on the first call and left alone on later ones.
    static const bool set = [] {
        bedrock::SetLocalRoot(utils::toWstring(root.Path().string()));
        return true;
    }();
    (void)set;
    return root.Path();
}

// Keeps only the nine permission bits, so the result can be compared with octal values such as
// 0700. If stat fails, the check reports it and the zeroed struct gives 0.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
    return info.st_mode & 0777;
}

// Each test starts signed in and without a token folder, while the folder above it is left in
// place, since the library makes the token folder but not a missing parent.
class DatasetPermissionTest : public test::SingleAttemptFixture {
protected:
    void SetUp() override {
        test::SingleAttemptFixture::SetUp();
        // Must come before the sign-in and before TokenFolder(), so that no library call can read
        // the application-data folder before the root is set.
        LocalRoot();
        ASSERT_TRUE(
            auth::SignIn(utils::toWstring(kSession), L"account-1", L"access-secret", L"Someone"));
        std::error_code error;
        // The folder itself has to go, not just its files, because some tests check that it is
        // missing or how it is made.
        fs::remove_all(TokenFolder(), error);
    }

    // Undoes what single tests change for the whole process: the store switched off and the parent
    // folder removed. It also runs after a fatal check has cut a test short, so the next test does
    // not inherit either state.
    void TearDown() override {
        bedrock::SetPermissionStoreAvailable(true);
        std::error_code error;
        fs::create_directories(TokenFolder().parent_path(), error);
        test::SingleAttemptFixture::TearDown();
    }

    // Asks the library for the path, so the tests follow it wherever it places the folder under
    // the local root.
    static fs::path TokenFolder() {
        return fs::path(utils::toString(utils::PermissionFileHelper::FolderPath()));
    }

    // To be called only while the store is available, since the instance is dereferenced directly.
    static utils::PermissionFileHelper& Store() {
        return *utils::PermissionFileHelper::GetInstance();
    }

    // Reads the record back through the store; with no record the result is an empty string, which
    // the tables use as their expected value.
    static std::string Recorded() { return Store().GetDatasetTokenFromFile(kSession, kDataset); }

    static void Record(const std::string& token) {
        // A fatal check inside a helper leaves only the helper. The test goes on, and its later
        // checks then see a missing record.
        ASSERT_TRUE(Store().WriteTokenToFile(kSession, kDataset, token));
    }

    // Every request since the last clear, as "METHOD target". The HTTP client may send a
    // request once more on its own when the service drops the connection: repeats in a row
    // count once.
    std::vector<std::string> Sent() {
        std::vector<std::string> sent;
        for (const auto& request : Service().Requests()) {
            sent.push_back(request.method + " " + request.target);
        }
        // Only neighbours are compared, so the order survives and the same request sent again
        // later still counts. Two acknowledgements with different tokens are different texts and
        // both stay.
        sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
        return sent;
    }

    // SetUp runs once per test, not once per table row, so each row calls this first.
    void Reset() {
        Service().ClearScripts();
        Service().ClearRequests();
        logging::ClearCapture();
        // A record left by the row before would be offered as `token=` in the next write request
        // and change the expected target. Removing it does not create the token folder, which the
        // read-only test relies on.
        Store().ReleasePermission(kSession, kDataset);
    }

    // No token of the exchange in any log line, the error text or the result text.
    static void ExpectNoTokenShown(const ErrorCode& err, const std::string& resultJson) {
        for (const std::string& token : {kWriteToken, kReadToken, kOldToken, kShortToken}) {
            const std::wstring wide = utils::toWstring(token);
            EXPECT_FALSE(test::AnyLogLineHolds(wide)) << token;
            EXPECT_EQ(std::wstring::npos, err.GetErrorMessage().find(wide)) << token;
            EXPECT_EQ(std::string::npos, resultJson.find(token)) << token;
        }
    }

    static bool Logged(LogLevel level, const std::wstring& line) {
        // Exactly one match: a line logged twice fails just like a missing one.
        return logging::CountLines(level, line) == 1;
    }
};

struct DecisionCase {
    const char* name;
    ScriptedAnswer write;
    std::vector<ScriptedAnswer> acks;  // in the order the acknowledgements are sent
    // Without a value no read route is scripted, and `requests` must then show that the decision
    // ended before a read request.
    std::optional<ScriptedAnswer> read;
    // The returned value, which need not match the one in the closing log line: when an
    // acknowledgement is lost, the call returns READ_ONLY while the line says UNKNOWN.
    EDatasetPermission result;
    // The exact result text; none where the message is the REST SDK's text for a lost
    // connection, and only `code` is compared.
    std::optional<std::string> resultJson;
    // Compared only where `resultJson` has no value; in the other rows the code is already part of
    // the exact text.
    int code;
    // The token the store must hold afterwards, empty for none. Only an acknowledged write grant
    // with a usable type leaves one.
    std::string recorded;
    std::vector<std::string> requests;
    // Each of these must appear exactly once. Lines beyond them are not checked.
    std::vector<std::pair<LogLevel, std::wstring>> lines;
    // Last and with a default, so that rows which do not need it can leave it out.
    bool failTokenWrite = false;
};

// A write granted with a token of type `monitor` and acknowledged: the token is recorded and the
// text is the success text.
DecisionCase Granted(const char* name, int monitor, EDatasetPermission result,
                     const std::wstring& endName) {
    // Types 1 and 4 go through here as well: their permission is UNKNOWN, yet the token is
    // recorded and the text reports success just as for types 2 and 3.
    return {
        name,
        WriteGrant(kWriteToken, monitor),
        {Ok()},
        std::nullopt,
        result,
        kSuccess,
        10000,
        kWriteToken,
        {kWriteRequest, kWriteAck},
        {{LogLevel::Info, GetEnd(endName)},
         {LogLevel::Info, L"[IDataset::GetDatasetPermission] record token to local file success"}}};
}

TEST_F(DatasetPermissionTest, PermissionDecision) {
    const std::wstring emptyToken =
        L"[IDataset::GetDatasetPermission] error token or tokenType is empty";
    const std::wstring ackFail = L"[IDataset::GetDatasetPermission] error dataset token ack fail";
    const std::wstring readAckFail = L"[IDataset::GetDatasetPermission] dataset readtoken ack fail";
    const std::string writeRefusal = R"({"code":20001,"msg":"数据集已被他人编辑"})";
    // The refusal's code and message come back unchanged, whereas its HTTP status appears nowhere
    // in the text.
    const std::string ackRefusal = R"({"code":20003,"msg":"确认失败"})";
    const std::string readRefusal = R"({"code":20002,"msg":"无权查看"})";
    // A refused write brings no token, so no acknowledgement stands between the two POST requests.
    const std::vector<std::string> readPath = {kWriteRequest, kReadRequest, kReadAck};
    // A token of type 0 is acknowledged before it is found unusable. That is why both
    // acknowledgements are sent, each with its own token.
    const std::vector<std::string> grantedThenRead = {kWriteRequest, kWriteAck, kReadRequest,
                                                      kReadAck};
    // The outcomes follow a pattern. A lost connection returns READ_ONLY with code -1 at whichever
    // step it happens. A refused acknowledgement returns UNKNOWN with the refusal's code, and a
    // refused read returns FORBID. When the write request brings an answer that cannot be read,
    // the decision ends with UNKNOWN and no read is tried. When the read answer has no `data`, the
    // result is READ_ONLY with code 0 and an empty message.
    const DecisionCase cases[] = {
        Granted("type 2", 2, EDatasetPermission::READ_WRITE, L"READ_WRITE"),
        Granted("type 3", 3, EDatasetPermission::SOFT_WRITE, L"SOFT_WRITE"),
        Granted("type 1", 1, EDatasetPermission::UNKNOWN, L"UNKNOWN"),
        Granted("type 4", 4, EDatasetPermission::UNKNOWN, L"UNKNOWN"),
        {"token not recorded",
         WriteGrant(kWriteToken, 2),
         {Ok()},
         std::nullopt,
         EDatasetPermission::READ_WRITE,
         kSuccess,
         10000,
         "",
         {kWriteRequest, kWriteAck},
         {{LogLevel::Info,
           L"[IDataset::GetDatasetPermission] error record token to local file fail"}},
         true},
        {"write ack refused",
         WriteGrant(kWriteToken, 2),
         {AckRefusal()},
         std::nullopt,
         EDatasetPermission::UNKNOWN,
         ackRefusal,
         20003,
         "",
         {kWriteRequest, kWriteAck},
         {{LogLevel::Info, ackFail}, {LogLevel::Warn, GetEnd(L"UNKNOWN")}}},
        {"write ack lost",
         WriteGrant(kWriteToken, 2),
         {ScriptedAnswer::Dropped()},
         std::nullopt,
         EDatasetPermission::READ_ONLY,
         std::nullopt,
         -1,
         "",
         {kWriteRequest, kWriteAck},
         {{LogLevel::Info, ackFail}, {LogLevel::Warn, GetEnd(L"UNKNOWN")}}},
        {"type 0",
         WriteGrant(kWriteToken, 0),
         {Ok(), Ok()},
         ReadGrant(),
         EDatasetPermission::READ_ONLY,
         R"({"code":0,"msg":""})",
         0,
         "",
         grantedThenRead,
         {{LogLevel::Warn, emptyToken}, {LogLevel::Info, GetEnd(L"READ_ONLY")}}},
        {"empty token",
         WriteGrant("", 2),
         {Ok(), Ok()},
         ReadGrant(),
         EDatasetPermission::READ_ONLY,
         R"({"code":0,"msg":""})",
         0,
         "",
         {kWriteRequest, "PUT " + kAckRoute, kReadRequest, kReadAck},
         {{LogLevel::Warn, emptyToken}, {LogLevel::Info, GetEnd(L"READ_ONLY")}}},
        {"write refused, read granted",
         WriteRefusal(),
         {Ok()},
         ReadGrant(),
         EDatasetPermission::READ_ONLY,
         writeRefusal,
         20001,
         "",
         readPath,
         {{LogLevel::Info, GetEnd(L"READ_ONLY")}}},
        {"write answer unreadable",
         ScriptedAnswer::Json(200, R"({"code":20001,"msg":"数据集已被他人编辑"})"),
         {},
         std::nullopt,
         EDatasetPermission::UNKNOWN,
         R"({"code":-1,"msg":"ExtractTokenByJson error"})",
         -1,
         "",
         {kWriteRequest},
         {{LogLevel::Warn, GetEnd(L"UNKNOWN")}}},
        {"write answer not JSON",
         ScriptedAnswer::Text(503, "Service Unavailable"),
         {},
         std::nullopt,
         EDatasetPermission::UNKNOWN,
         R"({"code":-1,"msg":"Service Unavailable"})",
         -1,
         "",
         {kWriteRequest},
         {{LogLevel::Warn, GetEnd(L"UNKNOWN")}}},
        {"write request lost",
         ScriptedAnswer::Dropped(),
         {},
         std::nullopt,
         EDatasetPermission::READ_ONLY,
         std::nullopt,
         -1,
         "",
         {kWriteRequest},
         {{LogLevel::Warn, GetEnd(L"READ_ONLY")}}},
        {"read refused",
         WriteRefusal(),
         {},
         ReadRefusal(200),
         EDatasetPermission::FORBID,
         readRefusal,
         20002,
         "",
         {kWriteRequest, kReadRequest},
         {{LogLevel::Error, GetEnd(L"FORBID")}}},
        {"read refused by status",
         WriteRefusal(),
         {},
         ReadRefusal(403),
         EDatasetPermission::FORBID,
         readRefusal,
         20002,
         "",
         {kWriteRequest, kReadRequest},
         {{LogLevel::Error, GetEnd(L"FORBID")}}},
        {"read without token",
         WriteRefusal(),
         {},
         ScriptedAnswer::Json(200, R"({"code":10000,"data":{"monitor":1}})"),
         EDatasetPermission::FORBID,
         R"({"code":10000,"msg":"ExtractTokenByJson error"})",
         10000,
         "",
         {kWriteRequest, kReadRequest},
         {{LogLevel::Error, GetEnd(L"FORBID")}}},
        {"read request lost",
         WriteRefusal(),
         {},
         ScriptedAnswer::Dropped(),
         EDatasetPermission::READ_ONLY,
         std::nullopt,
         -1,
         "",
         {kWriteRequest, kReadRequest},
         {{LogLevel::Error, GetEnd(L"READ_ONLY")}}},
        {"read answer throws",
         WriteRefusal(),
         {},
         ScriptedAnswer::Json(200, R"({"code":10000})"),
         EDatasetPermission::READ_ONLY,
         R"({"code":0,"msg":""})",
         0,
         "",
         {kWriteRequest, kReadRequest},
         {{LogLevel::Error, GetEnd(L"READ_ONLY")}}},
        {"read ack refused",
         WriteRefusal(),
         {AckRefusal()},
         ReadGrant(),
         EDatasetPermission::UNKNOWN,
         ackRefusal,
         20003,
         "",
         readPath,
         {{LogLevel::Info, readAckFail}, {LogLevel::Warn, GetEnd(L"UNKNOWN")}}},
        {"read ack lost",
         WriteRefusal(),
         {ScriptedAnswer::Dropped()},
         ReadGrant(),
         EDatasetPermission::READ_ONLY,
         std::nullopt,
         -1,
         "",
         readPath,
         {{LogLevel::Info, readAckFail}, {LogLevel::Warn, GetEnd(L"UNKNOWN")}}},
    };
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Service().Script("POST", kWriteRoute, c.write);
        if (!c.acks.empty()) {
            // Write and read acknowledgements share this path, so the order of the answers decides
            // which one gets which: the first goes to the write token if the write was granted.
            Service().Script("PUT", kAckRoute, c.acks);
        }
        if (c.read) {
            Service().Script("POST", kReadRoute, *c.read);
        }
        if (c.failTokenWrite) {
            // Affects a single write, so it is set after Reset and directly before the call that
            // is meant to meet it.
            bedrock::FailNextTokenWrite();
        }
        ErrorCode err;
        std::string resultJson = kUntouched;
        EXPECT_EQ(c.result, IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err));
        if (c.resultJson) {
            EXPECT_EQ(*c.resultJson, resultJson);
        } else {
            const auto result = JsonOf(resultJson);
            // The message comes from the REST SDK and may vary, so the shape is checked instead:
            // the two fields `code` and `msg` and nothing else.
            EXPECT_EQ(2u, result.size());
            EXPECT_EQ(c.code, result.at(ZSTR("code")).as_integer());
            EXPECT_TRUE(result.at(ZSTR("msg")).is_string());
        }
        EXPECT_EQ(c.recorded, Recorded());
        // Compares the whole list in order, so an extra, missing or misplaced request fails the
        // row.
        EXPECT_EQ(c.requests, Sent());
        for (const auto& [level, line] : c.lines) {
            EXPECT_TRUE(Logged(level, line)) << utils::toString(line);
        }
        ExpectNoTokenShown(err, resultJson);
    }
}

TEST_F(DatasetPermissionTest, RecordedTokenIsOfferedAndReplaced) {
    // Stored under the session that SetUp signed in with. Under another session or dataset the
    // call would not find it and would send no `token=`.
    Record(kOldToken);
    Service().Script("POST", kWriteRoute, WriteGrant(kWriteToken, 2));
    Service().Script("PUT", kAckRoute, Ok());
    ErrorCode err;
    std::string resultJson;
    EXPECT_EQ(EDatasetPermission::READ_WRITE,
              IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err));
    // The old token is only offered in the write request; the acknowledgement already carries the
    // newly granted one.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "POST " + kWriteRoute + "?token=" + kOldToken + "&ack=1", kWriteAck}));
    EXPECT_TRUE(Logged(LogLevel::Info,
                       L"[IDataset::GetDatasetPermission] local file has record dataset token"));
    EXPECT_EQ(kWriteToken, Recorded());
    ExpectNoTokenShown(err, resultJson);
}

TEST_F(DatasetPermissionTest, TransportFailureIsRetriedBeforeTheDecision) {
    // One retry is enough: the first attempt is dropped and the second receives the grant of type
    // 3.
    ZelNetworkControl::SetRetryLimitation(1);
    Service().Script("POST", kWriteRoute, {ScriptedAnswer::Dropped(), WriteGrant(kWriteToken, 3)});
    Service().Script("PUT", kAckRoute, Ok());
    ErrorCode err;
    std::string resultJson;
    EXPECT_EQ(EDatasetPermission::SOFT_WRITE,
              IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err));
    EXPECT_EQ(kSuccess, resultJson);
    // The dropped attempt and the granted one. Had the decision been taken after the first, the
    // result would have been READ_ONLY.
    EXPECT_EQ(2u, Service().RequestsTo("POST", kWriteRoute).size());
    // The error of the dropped attempt must not stay behind once the retry has succeeded.
    EXPECT_FALSE(err.HasError());
    EXPECT_EQ(kWriteToken, Recorded());
}

TEST_F(DatasetPermissionTest, TokenFolderIsMadeOwnerOnlyAndKeptAsFound) {
    Service().Script("POST", kWriteRoute, WriteGrant(kWriteToken, 2));
    Service().Script("PUT", kAckRoute, Ok());
    ErrorCode err;
    std::string resultJson;
    // Fatal, because the mode checked below says something about the library only if the library
    // itself makes the folder.
    ASSERT_FALSE(fs::exists(TokenFolder()));
    EXPECT_EQ(EDatasetPermission::READ_WRITE,
              IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err));
    EXPECT_EQ(0700u, ModeOf(TokenFolder()));
    size_t records = 0;
    for (const auto& entry : fs::directory_iterator(TokenFolder())) {
        ++records;
        // The file is closed to group and others by its own mode, not merely by the mode of the
        // folder around it.
        EXPECT_EQ(0600u, ModeOf(entry.path()));
        // Named by a digest of the keys, never by the dataset id.
        EXPECT_TRUE(
            std::regex_match(entry.path().filename().string(), std::regex("[0-9a-f]{64}\\.token")));
    }
    // Also guards the loop above, which would pass without checking anything if the folder were
    // empty.
    EXPECT_EQ(1u, records);

    // A folder that is there is used as it is.
    fs::permissions(TokenFolder(), static_cast<fs::perms>(0750), fs::perm_options::replace);
    EXPECT_EQ(EDatasetPermission::READ_WRITE,
              IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err));
    EXPECT_EQ(0750u, ModeOf(TokenFolder()));
}

TEST_F(DatasetPermissionTest, MissingParentFolderEndsBeforeAnyRequest) {
    ErrorCode err;
    std::string resultJson = kUntouched;
    // A first call reads the application-data folder (which makes it); then its child goes.
    auth::SignOut();
    // Being signed out also keeps this call from sending anything, which the request count of zero
    // further down depends on.
    IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err);
    ASSERT_TRUE(auth::SignIn(utils::toWstring(kSession), L"account-1", L"access-secret", L"n"));
    // Removing just the token folder would not do, since the library makes that one again. Its
    // creation fails only when the folder above is missing.
    fs::remove_all(TokenFolder().parent_path());
    // Drops the lines of the signed-out call, so that the check below sees those of the second
    // call alone.
    logging::ClearCapture();
    EXPECT_EQ(EDatasetPermission::UNKNOWN,
              IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err));
    EXPECT_EQ(kUntouched, resultJson);
    EXPECT_EQ(0u, Service().RequestCount());
    EXPECT_TRUE(Logged(LogLevel::Error,
                       L"[IDataset::GetDatasetPermission] 创建保存dataset token信息文件夹失败"));
    EXPECT_FALSE(fs::exists(TokenFolder()));
}

TEST_F(DatasetPermissionTest, MissingSessionOrStoreEndsBeforeAnyRequest) {
    const std::wstring noSession = L"[IDataset::GetDatasetPermission] 获取UserSession 失败";
    const std::wstring noStore = L"[IDataset::GetDatasetPermission] 获取PermissionFileHelper 失败";
    struct Call {
        const char* function;
        // Gives true when the function returned its refusal value, which lets UNKNOWN and false be
        // checked in the same way.
        std::function<bool(std::string&, ErrorCode&)> run;
    };
    const Call calls[] = {
        {"zel::IDatasetPermission::GetDatasetPermission",
         [](std::string& text, ErrorCode& err) {
             return IDatasetPermission::GetDatasetPermission(kDataset, text, err) ==
                    EDatasetPermission::UNKNOWN;
         }},
        {"zel::IDatasetPermission::IsEditTokenValid",
         [](std::string&, ErrorCode& err) {
             return !IDatasetPermission::IsEditTokenValid(L"d1", err);
         }},
        {"zel::IDatasetPermission::ReleaseDatasetPermission",
         [](std::string& text, ErrorCode& err) {
             return !IDatasetPermission::ReleaseDatasetPermission(kDataset, text, err, false);
         }},
    };
    // Each row takes away one condition and keeps the other, so the log line can be tied to the
    // one that is missing.
    const struct {
        bool signedIn;
        bool store;
        std::wstring line;
    } conditions[] = {{false, true, noSession}, {true, false, noStore}};
    // With nothing recorded, the token test and the release would send no request anyway. The
    // record makes the zero count at the end depend on the missing session or store.
    Record(kWriteToken);
    for (const auto& condition : conditions) {
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(call.function) +
                         (condition.store ? " no session" : " no store"));
            logging::ClearCapture();
            if (condition.signedIn) {
                ASSERT_TRUE(auth::SignIn(utils::toWstring(kSession), L"a", L"s", L"n"));
            } else {
                auth::SignOut();
            }
            bedrock::SetPermissionStoreAvailable(condition.store);
            ErrorCode err;
            std::string resultJson = kUntouched;
            EXPECT_TRUE(call.run(resultJson, err));
            EXPECT_EQ(kUntouched, resultJson);
            // Neither the error object nor the result text reports this refusal; the caller has
            // only the return value, and the reason goes to the log.
            EXPECT_FALSE(err.HasError());
            const auto lines = logging::CapturedLines();
            // Takes the first line that carries a source location, because only such a line has
            // the function and file names compared below.
            const auto located = std::find_if(lines.begin(), lines.end(),
                                              [](const auto& line) { return line.located; });
            // Fatal, since the iterator is dereferenced right after it.
            ASSERT_NE(lines.end(), located);
            EXPECT_EQ(condition.line, located->message);
            EXPECT_EQ(call.function, located->function);
            EXPECT_EQ("IDatasetPermission", located->file);
            EXPECT_EQ(L"[ZELSDK]", located->tag);
            bedrock::SetPermissionStoreAvailable(true);
        }
    }
    // Covers all six combinations of condition and function at once.
    EXPECT_EQ(0u, Service().RequestCount());
}

TEST_F(DatasetPermissionTest, ReadPermissionAlone) {
    const struct {
        const char* name;
        ScriptedAnswer read;
        // Without a value the acknowledgement route gets no script; the refused read must end
        // before it.
        std::optional<ScriptedAnswer> ack;
        bool granted;
        std::string resultJson;
        std::vector<std::string> requests;
        std::pair<LogLevel, std::wstring> line;
    } cases[] = {
        {"granted",
         ReadGrant(),
         Ok(),
         true,
         kSuccess,
         {kReadRequest, kReadAck},
         {LogLevel::Info,
          L"[IDataset::ApplyDatasetReadPermission] End - EDatasetPermission::READ_ONLY"}},
        {"refused",
         ReadRefusal(200),
         std::nullopt,
         false,
         R"({"code":20002,"msg":"无权查看"})",
         {kReadRequest},
         {LogLevel::Error,
          L"[IDataset::ApplyDatasetReadPermission] End - EDatasetPermission::FORBID"}},
        {"ack refused",
         ReadGrant(),
         AckRefusal(),
         false,
         R"({"code":20003,"msg":"确认失败"})",
         {kReadRequest, kReadAck},
         {LogLevel::Warn, GetEnd(L"UNKNOWN")}},
    };
    // Neither the session nor the token folder plays a part.
    auth::SignOut();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Service().Script("POST", kReadRoute, c.read);
        if (c.ack) {
            Service().Script("PUT", kAckRoute, *c.ack);
        }
        ErrorCode err;
        std::string resultJson = kUntouched;
        EXPECT_EQ(c.granted, IDatasetPermission::AskForReadPermission(kDataset, resultJson, err));
        EXPECT_EQ(c.resultJson, resultJson);
        EXPECT_EQ(c.requests, Sent());
        EXPECT_TRUE(Logged(c.line.first, c.line.second));
        // A read token is not recorded even when it was granted and acknowledged. The store serves
        // write tokens.
        EXPECT_EQ("", Recorded());
        ExpectNoTokenShown(err, resultJson);
    }
    // SetUp removed the folder, and three read requests, one of them granted, have not brought it
    // back.
    EXPECT_FALSE(fs::exists(TokenFolder()));
}

TEST_F(DatasetPermissionTest, EditTokenTest) {
    // The near miss keeps the token's length: the first 22 of its 23 characters stay and the final
    // 5 becomes a 6. In the first row both sides are empty, and that must not count as a match.
    const struct {
        const char* name;
        std::string recorded;
        ScriptedAnswer answer;
        bool valid;
        // Whether the service is asked at all. Without a local record the answer is already known
        // to be false.
        bool asked;
    } cases[] = {
        {"nothing recorded", "", EditTokenAnswer(""), false, false},
        {"same token", kWriteToken, EditTokenAnswer(kWriteToken), true, true},
        {"one byte differs", kWriteToken, EditTokenAnswer(kWriteToken.substr(0, 22) + "6"), false,
         true},
        {"service holds none", kWriteToken, EditTokenAnswer(""), false, true},
        {"answer not normal", kWriteToken, ScriptedAnswer::Json(200, R"({"code":10000,"data":[]})"),
         false, true},
        {"refused", kWriteToken, ScriptedAnswer::Json(500, R"({"code":1,"msg":"x"})"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        if (!c.recorded.empty()) {
            Record(c.recorded);
        }
        Service().Script("POST", kEditTokenRoute, c.answer);
        ErrorCode err;
        EXPECT_EQ(c.valid, IDatasetPermission::IsEditTokenValid(L"d1", err));
        const auto sent = Service().RequestsTo("POST", kEditTokenRoute);
        // Checked before the body is read, because sent.front() needs an element.
        ASSERT_EQ(c.asked ? 1u : 0u, sent.size());
        if (c.asked) {
            // The dataset id goes out as a JSON array with one element, not as an object.
            EXPECT_EQ(JsonOf(R"(["d1"])"), test::BodyJson(sent.front()));
        }
        ExpectNoTokenShown(err, "");
    }
}

TEST_F(DatasetPermissionTest, ReleaseGivesTheRecordedTokenBack) {
    const std::wstring failed =
        L"[IDataset::ReleaseDatasetPermission] End - release permission failed";
    const struct {
        const char* name;
        bool recorded;
        std::optional<ScriptedAnswer> answer;
        // Makes the removal of the local record fail after the service has accepted. The release
        // still counts as done, since the service's answer decides the result.
        bool failDeletion;
        bool released;
        std::string resultJson;
        // Whether the record is still there afterwards. A refused release must keep it, so that
        // the token can be given back later.
        bool keptRecord;
        std::pair<LogLevel, std::wstring> line;
    } cases[] = {
        {"accepted",
         true,
         Ok(),
         false,
         true,
         kSuccess,
         false,
         {LogLevel::Info,
          L"[IDataset::ReleaseDatasetPermission] - delete permission token file succeed"}},
        {"accepted, record kept",
         true,
         Ok(),
         true,
         true,
         kSuccess,
         true,
         {LogLevel::Info,
          L"[IDataset::ReleaseDatasetPermission] - delete permission token file fail"}},
        {"refused",
         true,
         ScriptedAnswer::Json(200, R"({"code":20005,"msg":"释放失败"})"),
         false,
         false,
         R"({"code":20005,"msg":"释放失败"})",
         true,
         {LogLevel::Error, failed}},
        {"refused by status",
         true,
         ScriptedAnswer::Text(500, "busy"),
         false,
         false,
         R"({"code":-1,"msg":"busy"})",
         true,
         {LogLevel::Error, failed}},
        {"nothing recorded",
         false,
         std::nullopt,
         false,
         false,
         R"({"code":-1,"msg":"local file have no record permission token"})",
         false,
         {LogLevel::Error,
          L"[IDataset::ReleaseDatasetPermission] End - release permission token "
          L"failed, no record token in local file"}},
    };
    for (const std::string& token : {kWriteToken, kShortToken}) {
        const std::string route = ReleaseRoute(token);
        // Every row is run with both values, because neither the result nor the request may depend
        // on this argument.
        for (const bool lastArgument : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(token + " " + c.name + (lastArgument ? " (true)" : " (false)"));
                Reset();
                if (c.recorded) {
                    Record(token);
                }
                if (c.answer) {
                    Service().Script("PUT", route, *c.answer);
                }
                if (c.failDeletion) {
                    // Must come after Reset: Reset releases a permission in the store itself and
                    // would use up the single failure.
                    bedrock::FailNextTokenRelease();
                }
                ErrorCode err;
                std::string resultJson = kUntouched;
                EXPECT_EQ(c.released, IDatasetPermission::ReleaseDatasetPermission(
                                          kDataset, resultJson, err, lastArgument));
                EXPECT_EQ(c.resultJson, resultJson);
                EXPECT_EQ(c.keptRecord ? token : "", Recorded());
                // The query says force=false even when the last argument is true. With no record
                // there is no token to build the path from, so nothing is sent.
                EXPECT_EQ(c.recorded ? std::vector<std::string>{"PUT " + route + "?force=false"}
                                     : std::vector<std::string>{},
                          Sent());
                EXPECT_TRUE(Logged(c.line.first, c.line.second));
                ExpectNoTokenShown(err, resultJson);
            }
        }
    }
}

TEST_F(DatasetPermissionTest, ForcedReleaseOfTheServicesToken) {
    const struct {
        const char* name;
        ScriptedAnswer editToken;
        // The token the service names, which forms the release path. It is empty in the rows where
        // no release may go out.
        std::string token;
        std::optional<ScriptedAnswer> release;
        bool released;
    } cases[] = {
        {"held by another", EditTokenAnswer(kOldToken), kOldToken, Ok(), true},
        {"refused", EditTokenAnswer(kOldToken), kOldToken,
         ScriptedAnswer::Json(200, R"({"code":20005,"msg":"释放失败"})"), false},
        // An empty token would address the monitor collection: nothing is sent.
        {"service holds none", EditTokenAnswer(""), "", std::nullopt, false},
        {"token not known", ScriptedAnswer::Json(200, R"({"code":10000,"data":[]})"), "",
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Differs from the token the service names, so a forced release that used the local record
        // would go to another path and the count below would fail.
        Record(kWriteToken);
        Service().Script("POST", kEditTokenRoute, c.editToken);
        if (c.release) {
            Service().Script("PUT", ReleaseRoute(c.token), *c.release);
        }
        ErrorCode err;
        EXPECT_EQ(c.released, IDatasetPermission::ReleaseDatasetPermissionForce(L"d1", err));
        const auto forced = Service().RequestsTo("PUT", ReleaseRoute(c.token));
        ASSERT_EQ(c.release ? 1u : 0u, forced.size());
        if (c.release) {
            // The path was already matched by RequestsTo, so only the query is left to compare.
            // This is the one release that sends force=true.
            EXPECT_EQ("force=true", forced.front().query);
        }
        // The local record is not the forced release's business.
        EXPECT_EQ(kWriteToken, Recorded());
        ExpectNoTokenShown(err, "");
    }
}

// Each caller receives the same grant, so the order in which they finish does not matter: the
// store must end with that token in a single record.
TEST_F(DatasetPermissionTest, SimultaneousRequestsLeaveOneRecordOfTheServicesToken) {
    Service().Script("POST", kWriteRoute, WriteGrant(kWriteToken, 2));
    Service().Script("PUT", kAckRoute, Ok());
    constexpr int kCallers = 6;
    // Sized before the threads start, so each writes to its own element and nothing is moved.
    // FORBID is not an expected result, so a caller that stored nothing is noticed.
    std::vector<EDatasetPermission> results(kCallers, EDatasetPermission::FORBID);
    std::vector<std::thread> callers;
    for (int index = 0; index < kCallers; ++index) {
        // The index is captured by value, since the loop changes it while the threads run; the
        // results are shared by reference.
        callers.emplace_back([&results, index] {
            ErrorCode err;
            std::string resultJson;
            results[index] = IDatasetPermission::GetDatasetPermission(kDataset, resultJson, err);
        });
    }
    for (std::thread& caller : callers) {
        // All callers must be done before the results are read, and a std::thread destroyed while
        // still joinable would end the program.
        caller.join();
    }
    for (const EDatasetPermission result : results) {
        EXPECT_EQ(EDatasetPermission::READ_WRITE, result);
    }
    EXPECT_EQ(kWriteToken, Recorded());
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(TokenFolder())) {
        entries.push_back(entry.path());
    }
    // Counts every entry in the folder, so a second record or a leftover working file beside the
    // token would fail here.
    EXPECT_EQ(1u, entries.size());
}

}  // namespace
}  // namespace zel
