// Module operations and the category tree reader against the scripted service.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <functional>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "ErrorValue.h"
#include "OperationTestSupport.h"
#include "ServiceFixture.h"
#include "ZelLogging/Testing.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace {

using test::ErrorLines;
using test::ExpectGenericFailure;
using test::ExpectRefusedLocally;
using test::HeldCategory;
using test::JsonOf;
using test::RefusedCase;
using test::ScriptedAnswer;

// Checks three module operations (reading the category tree, asking whether a file can be
// uploaded, adding a file to a project) and the JSON reader behind the tree. The reader is tested
// directly with JSON values; the operations run against scripted answers, which must be set before
// each call. Failures reach the caller by different routes: empty required arguments are refused
// before sending, unusable answers return false and log, and a refusal reported by the service
// sets an HttpError. Small helpers hold the fixed arguments so that the tests vary just the
// answers.
const char kKpfFilesPath[] = "/module/project/p1/types/module/kpf_files";
// Differs from the path above by one letter: the singular is used with PUT for the upload check,
// the plural with POST for adding.
const char kKpfFilePath[] = "/module/project/p1/types/module/kpf_file";
// The path runs space type, parameter, resource type, tree type, whereas GetModuleCategories takes
// the tree type first, then resource type, space type and parameter.
const char kCategoriesPath[] =
    "/module/project/p1/types/family/category_tree_types/standard/categories";

// The download address carries a sig value of "secret", so a test can search the log for that word
// to see whether the request's address leaked into it.
bool AddModule(ErrorCode& err, std::string& uid) {
    return ZelWebService::AddModuleToProject(err, uid, L"project", L"p1", L"family", L"app",
                                             L"cat-1", L"key-1", L"门.kpf", L"md5-1",
                                             L"https://store.example/k?sig=secret");
}

bool CanUpload(ErrorCode& err) {
    return ZelWebService::IsModuleCanUpload(err, L"app", L"family", L"project", L"p1", L"cat-1",
                                            L"门.kpf", L"uid-1", L"md5-1");
}

// Flattens a tree into one comparable string by visiting each node before its children. Every
// child is followed by a semicolon, and brackets appear just where there are children, so a root r
// with one child c of no name reads "r:(c:;)".
std::wstring Names(const ModuleCategoryData& node) {
    std::wstring text = node.id + L":" + node.name;
    if (!node.children.empty()) {
        text += L"(";
        for (const auto& child : node.children) {
            text += Names(child) + L";";
        }
        text += L")";
    }
    return text;
}

// ----- The category reader -----------------------------------------------------------------

TEST(ModuleCategoryReader, ReadsTheTreeAsSent) {
    const struct {
        const char* json;
        std::wstring tree;
    } cases[] = {
        {R"({"id":"r","name":"根","children":[{"id":"c"}]})", L"r:根(c:;)"},
        {R"({"id":"r","name":"n","children":[{"id":"c","children":{"id":"x"}}]})", L"r:n(c:;)"},
        {R"({"id":"r","name":"n","children":[{"id":"a","children":[{"id":"a1"},{"id":"a2"}]},
             {"id":"b"}]})",
         L"r:n(a:(a1:;a2:;);b:;)"},
        {R"({"id":1,"name":["n"]})", L":"},
        {R"({"id":"r","children":[null,5]})", L"r:(:;:;)"},
        {R"("text")", L":"},
    };
    for (const auto& c : cases) {
        ModuleCategoryData node;
        // A stale id makes the last case meaningful: text that is not an object must still wipe
        // "old" to reach the expected ":".
        node.id = L"old";
        ZelWebService::ParseModuleCategory(node, JsonOf(c.json));
        EXPECT_EQ(Names(node), c.tree) << c.json;
    }
}

// JSON null returns with the node unchanged. Any children already present survive a later read
// too, with the new ones added after them, while id is overwritten. A caller reusing a node must
// empty its children first to get just the new tree.
TEST(ModuleCategoryReader, NullLeavesTheNodeAndChildrenAppend) {
    ModuleCategoryData node;
    node.id = L"old";
    node.children.resize(1);
    node.children[0].id = L"kept";
    ZelWebService::ParseModuleCategory(node, web::json::value::null());
    EXPECT_EQ(Names(node), L"old:(kept:;)");
    ZelWebService::ParseModuleCategory(node, JsonOf(R"({"id":"r","children":[{"id":"new"}]})"));
    EXPECT_EQ(Names(node), L"r:(kept:;new:;)");
}

// ----- Operations --------------------------------------------------------------------------

class ModuleOps : public test::ServiceFixture {};

// The service's refusal of an argument, as the library reports it.
void ExpectInvalidArgument(const ErrorCode& err, const std::wstring& message) {
    // The value says HTTP error although the scripted answers that lead here have status 200; the
    // 400 checked below comes from the error object, not from the transport.
    EXPECT_EQ(err.GetValue(), ErrorValue::HTTP_ERROR);
    const auto refusal = HeldCategory<HttpError>(err);
    // A fatal assertion leaves this helper alone, not the calling test, and it must come before
    // the dereferences below.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->GetName(), L"Invalid argument");
    EXPECT_EQ(refusal->GetErrorMessage(), message);
    EXPECT_EQ(refusal->GetCode(), 400);
    EXPECT_EQ(refusal->GetSubCode(), 0);
}

// Blank required texts must fail before any request is made, each with the same error value and
// message, with nothing logged and the caller's uid left alone.
TEST_F(ModuleOps, EmptyRequiredTextsAreInvalidUnsent) {
    ModuleCategoryData root;
    std::string uid = "before";
    // Builds a call with one of the four texts blanked: categories(2) clears "project", the space
    // type. The array is captured by value because it dies when this outer lambda returns; root
    // may be captured by reference because it lives until the test ends.
    auto categories = [&](int empty) {
        std::wstring texts[4] = {L"standard", L"family", L"project", L"p1"};
        texts[empty].clear();
        return [&root, texts](ErrorCode& err) {
            return ZelWebService::GetModuleCategories(err, root, texts[0], texts[1], texts[2],
                                                      texts[3]);
        };
    };
    const std::vector<RefusedCase> cases = {
        {"categories tree type", categories(0)},
        {"categories resource type", categories(1)},
        {"categories space type", categories(2)},
        {"categories parameter", categories(3)},
        {"upload check application",
         [](ErrorCode& e) {
             return ZelWebService::IsModuleCanUpload(e, L"", L"r", L"s", L"p", L"", L"", L"u", L"");
         }},
        {"upload check target uid",
         [](ErrorCode& e) {
             return ZelWebService::IsModuleCanUpload(e, L"a", L"r", L"s", L"p", L"c", L"n", L"",
                                                     L"m");
         }},
        {"upload check space type",
         [](ErrorCode& e) {
             return ZelWebService::IsModuleCanUpload(e, L"a", L"r", L"", L"p", L"c", L"n", L"u",
                                                     L"m");
         }},
        {"add category",
         [&](ErrorCode& e) {
             return ZelWebService::AddModuleToProject(e, uid, L"s", L"p", L"r", L"a", L"", L"k",
                                                      L"n", L"m", L"u");
         }},
        {"add resource type",
         [&](ErrorCode& e) {
             return ZelWebService::AddModuleToProject(e, uid, L"s", L"p", L"", L"a", L"c", L"k",
                                                      L"n", L"m", L"u");
         }},
        {"add parameter",
         [&](ErrorCode& e) {
             return ZelWebService::AddModuleToProject(e, uid, L"s", L"", L"r", L"a", L"c", L"k",
                                                      L"n", L"m", L"u");
         }},
    };
    // One expected error serves the whole table, so the message does not tell the caller which
    // argument was empty.
    ExpectRefusedLocally(Service(), cases, {ErrorValue::INVALID_PARAMETER, L"param is empty"});
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(uid, "before");
}

// The answer is scripted as plain text, yet its body is parsed as JSON, so success doesn't depend
// on the declared content type.
TEST_F(ModuleOps, CategoriesAreReadWhateverTheContentType) {
    Service().Script("GET", kCategoriesPath,
                     ScriptedAnswer::Text(200, R"({"data":{"id":"r","name":"门窗",
                         "children":[{"id":"c1","name":"门"}]}})"));
    ErrorCode err;
    ModuleCategoryData root;
    EXPECT_TRUE(
        ZelWebService::GetModuleCategories(err, root, L"standard", L"family", L"project", L"p1"));
    EXPECT_EQ(Names(root), L"r:门窗(c1:门;)");
    EXPECT_EQ(Service().LastRequest()->method, "GET");
}

// A 200 whose data is unusable returns false and logs the body first, then the status. What counts
// as unusable differs: adding refuses an object as data, while the upload check accepts an empty
// object and fails here because data is missing altogether.
TEST_F(ModuleOps, AnswersWithoutDataLogTwoLines) {
    const std::string body = R"({"msg":"see https://store.example/a?sig=secret"})";
    Service().Script("GET", kCategoriesPath, ScriptedAnswer::Json(200, body));
    Service().Script("PUT", kKpfFilePath, ScriptedAnswer::Json(200, body));
    Service().Script("POST", kKpfFilesPath, ScriptedAnswer::Json(200, R"({"data":{}})"));
    ModuleCategoryData root;
    std::string uid = "before";
    const struct {
        const char* name;
        std::function<bool(ErrorCode&)> call;
        // Body text as it should appear in the log. Addresses in it are masked by length: the last
        // path part "a" becomes <1 chars> and the value "secret" becomes <6 chars>, while the host
        // and the parameter name stay readable.
        std::wstring body;
    } cases[] = {
        {"GetModuleCategories",
         [&](ErrorCode& e) {
             return ZelWebService::GetModuleCategories(e, root, L"standard", L"family", L"project",
                                                       L"p1");
         },
         LR"({"msg":"see https://store.example/<1 chars>?sig=<6 chars>"})"},
        {"IsModuleCanUpload", [](ErrorCode& e) { return CanUpload(e); },
         LR"({"msg":"see https://store.example/<1 chars>?sig=<6 chars>"})"},
        {"AddModuleToProject", [&](ErrorCode& e) { return AddModule(e, uid); }, LR"({"data":{}})"},
    };
    for (const auto& c : cases) {
        logging::ClearCapture();
        ErrorCode err;
        EXPECT_FALSE(c.call(err)) << c.name;
        const auto name = L"[ZELSDK]ZelWebService::" + utils::toWstring(c.name);
        EXPECT_EQ(ErrorLines(),
                  (std::vector<std::wstring>{name + L" - response is not normal: " + c.body,
                                             name + L" - code:200"}))
            << c.name;
        // The add case matters here too: its answer holds no address, so this also shows that the
        // signed address sent in the request stays out of the log.
        for (const auto& line : ErrorLines()) {
            EXPECT_EQ(line.find(L"secret"), std::wstring::npos) << c.name;
        }
    }
    EXPECT_EQ(uid, "before");
}

// The call returns true in every case, even when the module is refused, so callers must look at
// err for the verdict. Error codes "none", empty, absent or not a string mean no objection, and
// null data passes as well; any other text, such as MODULE_EXISTED, becomes the message of the
// error.
TEST_F(ModuleOps, UploadCheckSendsTheFileAndReadsTheVerdict) {
    const struct {
        const char* answer;
        std::wstring refusal;  // empty: no error
    } cases[] = {
        {R"({"data":{"error_code":"none"}})", L""},
        {R"({"data":{"error_code":""}})", L""},
        {R"({"data":{}})", L""},
        {R"({"data":null})", L""},
        {R"({"data":{"error_code":5}})", L""},
        {R"({"data":{"error_code":"MODULE_EXISTED"}})", L"MODULE_EXISTED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Service().Script("PUT", kKpfFilePath, ScriptedAnswer::Json(200, c.answer));
        // Fresh for each case, so an error set by one answer can't be taken for the result of the
        // next.
        ErrorCode err;
        EXPECT_TRUE(CanUpload(err));
        if (c.refusal.empty()) {
            EXPECT_FALSE(err.HasError());
            continue;
        }
        ExpectInvalidArgument(err, c.refusal);
    }
    // Looking at the last request is enough, because CanUpload passes the same arguments each
    // time.
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "PUT");
    // Compared as text, so member order counts: the names are expected in alphabetical order.
    // Space type and parameter are absent because they travel in the path.
    EXPECT_EQ(request->body,
              R"({"application_type":"app","category_id":"cat-1","md5":"md5-1","name":"门.kpf",)"
              R"("resource_type":"family","target_module_uid":"uid-1"})");
}

// An empty result array counts as success but gives no id, so uid keeps its old value.
TEST_F(ModuleOps, AddSendsTheFileRecord) {
    Service().Script("POST", kKpfFilesPath, ScriptedAnswer::Json(200, R"({"data":[]})"));
    ErrorCode err;
    std::string uid = "before";
    EXPECT_TRUE(AddModule(err, uid));
    EXPECT_EQ(uid, "before");
    const auto request = Service().LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->target, kKpfFilesPath);
    // The access_ctl and enforce values match no argument of the call; the library supplies them.
    // The address is sent whole, signature included, unlike in the log.
    EXPECT_EQ(request->body,
              R"({"application_type":"app","category_id":"cat-1","kpf_files":[{"access_ctl":)"
              R"("private_ctl","enforce":true,"file_key":"key-1","md5":"md5-1","name":"门.kpf",)"
              R"("url":"https://store.example/k?sig=secret"}],"resource_type":"family"})");
}

// The first element decides the outcome, so a failed second one changes nothing. The uid is built
// as id, "&", version: "模块-1" with 3 gives "模块-1&3". A missing or fractional version becomes -1,
// and success must be a JSON boolean, since the string "true" counts as failure.
TEST_F(ModuleOps, AddTakesTheFirstResultOnly) {
    const struct {
        const char* answer;
        bool result;
        std::string uid;
        std::wstring refusal;
    } cases[] = {
        {R"({"data":[{"success":true,"resource_id":"模块-1","resource_version":3},
             {"success":false,"error_code":"E2"}]})",
         true, "模块-1&3", L""},
        {R"({"data":[{"success":false,"error_code":"FILE_BROKEN"}]})", false, "&-1",
         L"FILE_BROKEN"},
        {R"({"data":[{"success":"true","resource_id":"m","resource_version":2}]})", false, "m&2",
         L""},
        {R"({"data":[{"success":true,"resource_id":"m","resource_version":2.5}]})", true, "m&-1",
         L""},
    };
    for (const auto& c : cases) {
        Service().Script("POST", kKpfFilesPath, ScriptedAnswer::Json(200, c.answer));
        SCOPED_TRACE(c.answer);
        ErrorCode err;
        std::string uid = "before";
        EXPECT_EQ(AddModule(err, uid), c.result);
        // Checked for failures too: uid is overwritten even then, so a result without id or
        // version leaves "&-1" in it. The return value has to be tested before uid is used.
        EXPECT_EQ(uid, c.uid);
        if (c.result) {
            EXPECT_FALSE(err.HasError());
            continue;
        }
        // A failed result without an error code still sets the error, with an empty message.
        ExpectInvalidArgument(err, c.refusal);
    }
}

// The same body under a 200 would be a success, so it is the status alone that fails the call. One
// line is logged here, without the body line that an unusable 200 adds.
TEST_F(ModuleOps, AStatusOtherThan200LogsItsLine) {
    Service().Script("POST", kKpfFilesPath, ScriptedAnswer::Json(500, R"({"data":[]})"));
    ErrorCode err;
    std::string uid = "before";
    EXPECT_FALSE(AddModule(err, uid));
    EXPECT_EQ(ErrorLines(),
              std::vector<std::wstring>{L"[ZELSDK]ZelWebService::AddModuleToProject - code:500"});
    EXPECT_EQ(uid, "before");
}

// File key, name, md5 and address may all be blank, unlike the arguments before them. The request
// count proves that the call went out instead of being refused locally.
TEST_F(ModuleOps, OptionalTextsMayBeEmpty) {
    Service().Script("POST", "/module/s/p/types/module/kpf_files",
                     ScriptedAnswer::Json(200, R"({"data":[]})"));
    ErrorCode err;
    std::string uid;
    EXPECT_TRUE(ZelWebService::AddModuleToProject(err, uid, L"s", L"p", L"r", L"a", L"c", L"", L"",
                                                  L"", L""));
    EXPECT_EQ(Service().RequestCount(), 1u);
}

}  // namespace
}  // namespace zel
