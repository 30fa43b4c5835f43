// The collaboration file manager against the scripted service: each of the four uploads sends
// its requests in order and hands back the dataset and the version the service assigned; a
// step that fails ends the operation there, with nothing sent after it; document-store replies
// that cannot make a version stop before any dataset or version is made.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ErrorValue.h"
#include "ICollaborationFileManager.h"
#include "OperationTestSupport.h"
#include "TransferTestSupport.h"
#include "ZelLogging/Testing.h"
#include "transfer/CollaborationFileManager.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using test::ScriptedAnswer;

using Call = std::function<std::shared_ptr<ICollaborationFile>(const std::wstring& localPath,
                                                               ErrorCode& err)>;

// Runs the four uploads of the collaboration file manager from one table and compares the requests
// the scripted service recorded with the steps expected. The enumerators stand in sending order;
// operations on an existing dataset leave out Dataset. The authority answer names the storage
// address for the upload, and the version request then refers to the stored file, by its remote
// path or, for the Wisp operations, by the file id in the storage's reply. Requests and scripted
// answers stay in the service between cases, so loops clear the requests and script every step
// anew before each call.
enum class Step { Authority, Storage, Dataset, Version };

// One row of the table. wisp selects the authority and version routes, the shape of their answers
// and whether the storage's reply matters; call fixes the other arguments, so a test supplies only
// the path and the error.
struct Operation {
    const char* name;
    bool wisp;
    std::string datasetId;  // the dataset the version goes to
    Call call;
};

CollaborationFileManager& Manager() {
    return CollaborationFileManager::Instance();
}

// Built once and kept, so references to its rows stay valid. The order matters: tests that take
// row 0 rely on it being UploadFile, a plain upload that creates a dataset.
const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"UploadFile", false, "ds-new",
         [](const std::wstring& path, ErrorCode& err) {
             return Manager().UploadFile(L"folder-1", path, err);
         }},
        {"UpdateFile", false, "ds-old",
         [](const std::wstring& path, ErrorCode& err) {
             return Manager().UpdateFile("ds-old", path, err);
         }},
        {"UploadFileByWisp", true, "ds-new",
         [](const std::wstring& path, ErrorCode& err) {
             return Manager().UploadFileByWisp(L"folder-1", path, err);
         }},
        {"UpdateFileByWisp", true, "ds-old",
         [](const std::wstring& path, ErrorCode& err) {
             // Takes a folder although the dataset already exists, because the Wisp authority
             // request sends it as targetFolderId.
             return Manager().UpdateFileByWisp("ds-old", L"folder-1", path, err);
         }},
    };
    return operations;
}

// "ds-new" is the id that the scripted dataset answer assigns, so it appears only where a dataset
// was made. A row added with any other id counts as an update and is expected to skip that step.
bool CreatesDataset(const Operation& operation) {
    return operation.datasetId == "ds-new";
}

// The version index 3 differs on purpose of the checks from the 4 that the version step assigns,
// so a mix-up of the two would show.
const char* const kWispReply = R"({"data":{"fileId":"doc-1","versionIndex":3,"length":22}})";

class CollaborationFileManagerTest : public test::TransferFixture {
protected:
    using Route = std::pair<std::string, std::string>;  // method, raw path

    // Paths are given without their query, to match rawPath of the recorded requests. Query
    // parameters are checked separately through QueryParam.
    Route RouteOf(const Operation& operation, Step step) const {
        switch (step) {
            case Step::Authority:
                return operation.wisp ? Route{"GET", "/project/file/doc/upload/url/with/filename"}
                                      : Route{"PUT", "/project/file/new"};
            case Step::Storage:
                return {"PUT", kObject};
            case Step::Dataset:
                return {"POST", "/project/v2/dataSets"};
            case Step::Version:
                return {"PUT", "/project/dataset/" + operation.datasetId +
                                   (operation.wisp ? "/doc/version" : "/version")};
        }
        return {};
    }

    std::vector<Step> StepsOf(const Operation& operation) const {
        if (CreatesDataset(operation)) {
            return {Step::Authority, Step::Storage, Step::Dataset, Step::Version};
        }
        return {Step::Authority, Step::Storage, Step::Version};
    }

    // Every step answers as a service that agrees, the storage with `storageReply`.
    void ScriptSuccess(const Operation& operation, const std::string& storageReply) {
        const auto url = test::UrlJson(StorageUrl());
        // The Wisp authority wraps its fields in a code and data envelope, while the plain one has
        // them at the top level.
        const auto authority =
            operation.wisp
                ? R"({"code":10000,"data":{"fileOSSPath":"remote/a.bin","fileUrlWithSAS":)" + url +
                      "}}"
                : R"({"fileOSSPath":"remote/a.bin","fileUrlWithSAS":)" + url + "}";
        Script(operation, Step::Authority, ScriptedAnswer::Json(200, authority));
        Script(operation, Step::Storage, ScriptedAnswer::Json(200, storageReply));
        Script(operation, Step::Dataset,
               ScriptedAnswer::Json(200, R"({"code":10000,"data":{"id":"ds-new"}})"));
        // The ids 11 and 12 differ from version 4, so an id taken for the version would be
        // noticed.
        Script(operation, Step::Version,
               ScriptedAnswer::Json(200, operation.wisp ? R"({"data":{"id":12,"version":4}})"
                                                        : R"({"id":11,"version":4})"));
    }

    // Scripting a route again puts the new answer in place of the old one. A test can therefore
    // script full success first and then make a single step fail.
    void Script(const Operation& operation, Step step, ScriptedAnswer answer) {
        const auto [method, path] = RouteOf(operation, step);
        Service().Script(method, path, std::move(answer));
    }

    // Lists everything the service received, including routes no step knows, so a stray request
    // fails the comparison as well.
    std::vector<Route> Sent() {
        std::vector<Route> sent;
        for (const auto& request : Service().Requests()) {
            sent.emplace_back(request.method, request.rawPath);
        }
        return sent;
    }

    // Includes the last step itself: UpdateFile up to Storage gives the authority and storage
    // routes. A step the operation does not have would never match, and the full list would come
    // back.
    std::vector<Route> RoutesUpTo(const Operation& operation, Step last) {
        std::vector<Route> routes;
        for (const auto step : StepsOf(operation)) {
            routes.push_back(RouteOf(operation, step));
            if (step == last) {
                break;
            }
        }
        return routes;
    }

    test::RecordedRequest SentTo(const Operation& operation, Step step) {
        const auto [method, path] = RouteOf(operation, step);
        const auto requests = Service().RequestsTo(method, path);
        // An ASSERT cannot be used in a function that returns a value, so a missing request is
        // noted here and an empty record returned, which keeps the caller from indexing an empty
        // list.
        EXPECT_EQ(requests.size(), 1u) << path;
        return requests.empty() ? test::RecordedRequest{} : requests[0];
    }

    // Plain operations work with an empty storage reply, since their version refers to the path
    // from the authority answer.
    static std::string StorageReplyOf(const Operation& operation) {
        return operation.wisp ? kWispReply : "";
    }
};

TEST_F(CollaborationFileManagerTest, EachUploadSendsItsRequestsInOrder) {
    for (const auto& operation : Operations()) {
        SCOPED_TRACE(operation.name);
        Service().ClearRequests();
        ScriptSuccess(operation, StorageReplyOf(operation));
        ErrorCode err;
        const auto file = operation.call(test::Wide(env_.source), err);
        ASSERT_TRUE(file);
        // For uploads this id comes from the dataset answer, for updates it is the one passed in.
        EXPECT_EQ(file->GetFileId(), operation.datasetId);
        EXPECT_EQ(file->GetVersionIndex(), 4);
        EXPECT_EQ(Sent(), RoutesUpTo(operation, Step::Version));
        EXPECT_EQ(SentTo(operation, Step::Storage).body, content_);
        if (CreatesDataset(operation)) {
            // The type is the file's extension without its dot, and the name is the last part of
            // the local path.
            EXPECT_EQ(test::BodyJson(SentTo(operation, Step::Dataset)),
                      test::JsonOf(R"({"name":"source.bin","folderId":"folder-1","type":"bin"})"));
        }
        const auto version = SentTo(operation, Step::Version);
        if (operation.wisp) {
            // The file id from the storage's reply, not the "remote/a.bin" that the authority
            // answer also carries. Length and version in the body below come from the same reply.
            EXPECT_EQ(version.QueryParam("sourceFile"), "doc-1");
            EXPECT_EQ(test::BodyJson(version), test::JsonOf(R"({"length":22,"version":3})"));
            EXPECT_EQ(SentTo(operation, Step::Authority).QueryParam("targetFolderId"), "folder-1");
        } else {
            EXPECT_EQ(version.QueryParam("sourceFile"), "remote/a.bin");
        }
        EXPECT_FALSE(err.HasError());
    }
}

// A failed step ends the operation: nothing after it is sent, the result is empty, the error
// says why and the operation logs its failure.
TEST_F(CollaborationFileManagerTest, AFailedStepSendsNothingAfterIt) {
    // The dataset step fails inside an HTTP 200, through a code other than 10000; the other three
    // fail by their HTTP status.
    const std::pair<Step, ScriptedAnswer> failures[] = {
        {Step::Authority, ScriptedAnswer::Json(403, R"({"msg":"no right"})")},
        {Step::Storage, ScriptedAnswer::Json(404, R"({"msg":"no such object"})")},
        {Step::Dataset, ScriptedAnswer::Json(200, R"({"code":20001,"msg":"refused"})")},
        {Step::Version, ScriptedAnswer::Json(409, R"({"msg":"conflict"})")},
    };
    for (const auto& operation : Operations()) {
        for (const auto& [step, answer] : failures) {
            if (step == Step::Dataset && !CreatesDataset(operation)) {
                continue;
            }
            SCOPED_TRACE(std::string(operation.name) + " failing at step " +
                         std::to_string(static_cast<int>(step)));
            Service().ClearRequests();
            logging::ClearCapture();
            ScriptSuccess(operation, StorageReplyOf(operation));
            // Must come after ScriptSuccess, which would otherwise overwrite the failure with a
            // good answer.
            Script(operation, step, answer);
            ErrorCode err;
            EXPECT_FALSE(operation.call(test::Wide(env_.source), err));
            // The failing request itself is part of the expected list; whatever would follow it is
            // not.
            EXPECT_EQ(Sent(), RoutesUpTo(operation, step));
            EXPECT_TRUE(err.HasError());
            // The space after the name keeps a line of UploadFileByWisp from passing for one of
            // UploadFile.
            EXPECT_TRUE(test::AnyLogLineHolds(L"[ZELSDK]CollaborationFileManager::" +
                                              utils::toWstring(operation.name) + L" "));
        }
    }
}

// What a document-store upload reports decides whether a version can be made from it.
TEST_F(CollaborationFileManagerTest, DocumentRepliesThatCannotMakeAVersionStopBeforeIt) {
    // A missing version index is no obstacle and goes out as -1. A missing file id, a negative
    // length or an empty reply ends the operation. The last case needs a 64-bit length: cut to 32
    // bits, 5000000000 would become 705032704.
    const struct {
        const char* name;
        const char* reply;
        const char* versionBody;  // null: nothing is made after the upload
        const wchar_t* logged;
    } cases[] = {
        {"no version index", R"({"data":{"fileId":"doc-1","length":22}})",
         R"({"length":22,"version":-1})", nullptr},
        {"no file id", R"({"data":{"versionIndex":3,"length":22}})", nullptr, L" 上传文件失败"},
        {"negative length", R"({"data":{"fileId":"doc-1","versionIndex":3,"length":-5}})", nullptr,
         L" 上传文件失败"},
        {"no data", "", nullptr, L" 上传文件失败"},
        {"longer than 2^32 bytes",
         R"({"data":{"fileId":"doc-1","versionIndex":3,"length":5000000000}})",
         R"({"length":5000000000,"version":3})", nullptr},
    };
    for (const auto& operation : Operations()) {
        // Plain operations succeed on an empty storage reply, so the table has nothing to say
        // about them.
        if (!operation.wisp) {
            continue;
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(operation.name) + ": " + c.name);
            Service().ClearRequests();
            logging::ClearCapture();
            ScriptSuccess(operation, c.reply);
            ErrorCode err;
            const auto file = operation.call(test::Wide(env_.source), err);
            if (c.versionBody) {
                ASSERT_TRUE(file);
                EXPECT_EQ(test::BodyJson(SentTo(operation, Step::Version)),
                          test::JsonOf(c.versionBody));
                continue;
            }
            EXPECT_FALSE(file);
            // The upload itself has happened by now; what must be missing are the dataset and
            // version requests.
            EXPECT_EQ(Sent(), RoutesUpTo(operation, Step::Storage));
            // Compares the full list of error lines, so a second error line would fail too. This
            // depends on the capture being cleared for each case.
            EXPECT_EQ(test::ErrorLines(),
                      std::vector<std::wstring>{L"[ZELSDK]CollaborationFileManager::" +
                                                utils::toWstring(operation.name) + c.logged});
        }
    }
}

TEST_F(CollaborationFileManagerTest, FileWithoutExtensionMakesAnUntypedDataset) {
    const auto& operation = Operations()[0];
    ScriptSuccess(operation, "");
    const auto plain = Folder() / "README";
    test::WriteAll(plain, "no extension");
    ErrorCode err;
    ASSERT_TRUE(operation.call(test::Wide(plain), err));
    // Without an extension the type is sent as an empty string and not left out.
    EXPECT_EQ(test::BodyJson(SentTo(operation, Step::Dataset)),
              test::JsonOf(R"({"name":"README","folderId":"folder-1","type":""})"));
}

TEST_F(CollaborationFileManagerTest, EmptyFolderIdUploadsThenRefusesTheDataset) {
    const auto& operation = Operations()[0];
    ScriptSuccess(operation, "");
    ErrorCode err;
    // The folder id is not looked at until the dataset is to be created. The authority and storage
    // requests have gone out by then, and the refusal happens before a dataset request is sent.
    EXPECT_FALSE(Manager().UploadFile(L"", test::Wide(env_.source), err));
    EXPECT_EQ(Sent(), RoutesUpTo(operation, Step::Storage));
    EXPECT_EQ(err.GetValue(), ErrorValue::FAILED);
    EXPECT_TRUE(test::AnyLogLineHolds(
        L"[ZELSDK]CollaborationFileManager::UploadFile ZelWebService::CreateDataSet error."));
}

TEST_F(CollaborationFileManagerTest, GetHandsOutTheInstance) {
    // Compares addresses: the interface must hand out the very same object and not a second
    // manager.
    EXPECT_EQ(ICollaborationFileManager::Get(), &CollaborationFileManager::Instance());
}

}  // namespace
}  // namespace zel
