/*
 * Turns a local file into a dataset version in two ways: a plain upload, whose result text becomes
 * the version's source file, and a document-store upload, whose JSON result supplies a file id, an
 * index and a length. Both run in the same order: wait for the upload, create a dataset if the
 * file is new, then create the version. Each step returns an empty value on failure, which the
 * next step's caller tests before going on. The error object travels along the whole chain, and an
 * operation log names the public method in its lines. An adapter at the end offers the
 * document-store path to the upload jobs.
 */
#include "transfer/CollaborationFileManager.h"

#include <cstdint>
#include <future>
#include <optional>

#include "Bedrock/FilePath.h"
#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "IFileManager.h"
#include "ZELHTTPPayloadFolder.h"
#include "ZELHTTPPayloadVersionMVD.h"
#include "ZelLogging/ILogManager.h"
#include "datamodel/JsonDocument.h"
#include "transfer/FileJob/FileJobUploads.h"
#include "transfer/TransferWait.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkFolders.h"
#include "webservice/NetworkVersions.h"

namespace zel {
namespace {

using FileResult = std::shared_ptr<ICollaborationFile>;

// The error lines of one operation: "[ZELSDK]CollaborationFileManager::<name>" and the step.
class OperationLog {
public:
    // The head is built once per operation and the step text is appended to it. With the name
    // "UpdateFile", a failed version gives "[ZELSDK]CollaborationFileManager::UpdateFile
    // ZelWebService::CreateVersion error."; the space comes from the step text, so a new step has
    // to start with one.
    explicit OperationLog(const wchar_t* name)
        : m_head(std::wstring(L"[ZELSDK]CollaborationFileManager::") + name) {}

    void UploadFailed() const { Log(L" 上传文件失败"); }
    void DatasetFailed() const { Log(L" ZelWebService::CreateDataSet error."); }
    void VersionFailed() const { Log(L" ZelWebService::CreateVersion error."); }
    void WispVersionFailed() const { Log(L" ZelWebService::CreateVersionByWisp error."); }

private:
    void Log(const wchar_t* step) const { ILogManager::Get()->Error(m_head + step); }

    const std::wstring m_head;
};

// A service call that failed without saying why (an answer whose envelope refuses) still leaves
// a reason for the caller.
void KeepReason(ErrorCode& err, const wchar_t* reason) {
    // An error that is already set is more specific and is left alone; the general reason fills in
    // just when nothing else was recorded. Call this after the failed step, not before it.
    if (!err.HasError()) {
        err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(reason));
    }
}

// What a document-store upload reports, read from its result text.
struct WispUpload {
    // Stays at -1 when the result text cannot be parsed. AwaitWispUpload tests the file id and the
    // length but not this index, which is passed on as it stands.
    int versionIndex = -1;
    int64_t length = 0;
    std::string fileId;
};

// The upload's result text once it succeeded. A failed upload leaves its code and message in
// `err` (the transfer itself writes nothing there).
std::optional<std::wstring> AwaitUpload(std::future<PromiseData> upload, const OperationLog& log,
                                        ErrorCode& err) {
    // Blocks until the transfer has finished. A future gives its result once, which is why it is
    // taken by value and moved in by the callers.
    const auto result = upload.get();
    if (!result.success) {
        log.UploadFailed();
        transfer::AssignTransferFailure(err, result);
        return std::nullopt;
    }
    // What this text means depends on the kind of upload: the plain path uses it as the source
    // file, the document-store path parses it as JSON.
    return result.message;
}

WispUpload ReadWispUpload(const std::wstring& text) {
    WispUpload upload;
    JsonDocument document;
    // A reference into the local document, so the values are copied out into the result before the
    // document goes away.
    auto& json = document.Json();
    // Text that does not parse is not reported here. The defaults are returned instead, and their
    // empty file id makes AwaitWispUpload refuse the upload.
    if (json.Parse(utils::toString(text))) {
        json.Get("versionIndex", upload.versionIndex);
        json.Get("length", upload.length);
        json.Get("fileId", upload.fileId);
    }
    return upload;
}

// The document-store values of a successful upload, when they can make a version.
std::optional<WispUpload> AwaitWispUpload(std::future<PromiseData> upload, const OperationLog& log,
                                          ErrorCode& err) {
    const auto text = AwaitUpload(std::move(upload), log, err);
    if (!text) {
        return std::nullopt;
    }
    const auto values = ReadWispUpload(*text);
    // The transfer can succeed and still be unusable. A file id with length 0 passes, so an empty
    // file can get a version; the same id with length -1 is refused, and so is a missing id with a
    // valid length.
    if (values.fileId.empty() || values.length < 0) {
        log.UploadFailed();
        // A successful transfer has left no failure in the error, so a reason is supplied here for
        // the caller to see.
        KeepReason(err, L"the upload reported no file id or no length");
        return std::nullopt;
    }
    return values;
}

// A new dataset of the folder, named as the file and typed by its extension; its id.
std::optional<std::string> CreateDatasetFor(const std::wstring& folderId,
                                            const std::wstring& localPath, const OperationLog& log,
                                            ErrorCode& err) {
    http::ZELHTTPPayloadDataSet request;
    request.folderId = folderId;
    const FilePath path(localPath);
    request.name = path.GetFileName();
    const auto extension = path.GetExtension();
    // The first character, the dot, is cut off: ".txt" gives the type "txt". The test for empty is
    // needed because substr(1) on an empty string throws std::out_of_range; a file without an
    // extension sends no type of its own.
    if (!extension.empty()) {
        request.type = extension.substr(1);
    }
    http::ZELHTTPPayloadDataSet created;
    if (!http::SendNormalRequestWithRetry(&ZelWebService::CreateDataset, false, err, request,
                                          created)) {
        log.DatasetFailed();
        // Covers the case where the request went through but the answer refused, which may leave
        // the error unset.
        KeepReason(err, L"the service did not create the dataset");
        return std::nullopt;
    }
    // Taken from the answer, since the request was sent without an id. The version created next is
    // attached to this id.
    return created.id;
}

// Shared by UploadFile, with the id of a dataset just made, and UpdateFile, with the id the caller
// gave. It does not check that the dataset exists; that is left to the service.
FileResult CreatePlainVersion(const std::string& datasetId, const std::wstring& sourceFile,
                              const OperationLog& log, ErrorCode& err) {
    http::ZELHTTPPayloadVersionMVD request;
    request.dataSetId = datasetId;
    request.dataSetSourceFile = sourceFile;
    http::ZELHTTPPayloadVersionMVD version;
    if (!http::SendNormalRequestWithRetry(&ZelWebService::CreateVersion, false, err, request,
                                          version)) {
        log.VersionFailed();
        KeepReason(err, L"the service did not create the version");
        return nullptr;
    }
    // Pairs the dataset id that was passed in with the version number the service answered, so
    // callers learn the number from the returned file.
    return std::make_shared<CollaborationFile>(datasetId, version.version);
}

// The counterpart of CreatePlainVersion for the document store: it sends the three upload values
// as separate arguments, not a filled payload. Its upload must have passed the checks in
// AwaitWispUpload.
FileResult CreateWispVersion(const std::string& datasetId, const WispUpload& upload,
                             const OperationLog& log, ErrorCode& err) {
    http::ZELHTTPPayloadVersionMVD version;
    if (!http::SendNormalRequestWithRetry(&ZelWebService::CreateVersionByWisp, false, err,
                                          datasetId, upload.fileId, upload.versionIndex,
                                          upload.length, version)) {
        log.WispVersionFailed();
        KeepReason(err, L"the service did not create the version");
        return nullptr;
    }
    return std::make_shared<CollaborationFile>(datasetId, version.version);
}

}  // namespace

ICollaborationFileManager::ICollaborationFileManager() = default;
ICollaborationFileManager::ICollaborationFileManager(const ICollaborationFileManager&) = default;
ICollaborationFileManager& ICollaborationFileManager::operator=(const ICollaborationFileManager&) =
    default;
ICollaborationFileManager::~ICollaborationFileManager() = default;

// Connects the interface to its implementation. The pointer refers to a static object, so callers
// must not delete it.
ICollaborationFileManager* ICollaborationFileManager::Get() {
    return &CollaborationFileManager::Instance();
}

CollaborationFileManager::CollaborationFileManager() = default;
CollaborationFileManager::CollaborationFileManager(const CollaborationFileManager&) = default;
CollaborationFileManager& CollaborationFileManager::operator=(const CollaborationFileManager&) =
    default;
CollaborationFileManager::~CollaborationFileManager() = default;

CollaborationFileManager& CollaborationFileManager::Instance() {
    // Built on the first call, and the language makes that initialisation thread-safe, so the
    // order in which other static objects start does not matter to callers.
    static CollaborationFileManager manager;
    return manager;
}

FileResult CollaborationFileManager::UploadFile(const std::wstring& folderId,
                                                const std::wstring& localPath, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationFileManager::UploadFile"), err, FileResult(), [&] {
            const OperationLog log(L"UploadFile");
            // The upload comes before the dataset so that a failed transfer leaves no empty
            // dataset in the folder. A dataset whose version then fails does remain.
            const auto text =
                AwaitUpload(IFileManager::UploadFile(localPath, L"", L"", err), log, err);
            if (!text) {
                return FileResult();
            }
            const auto datasetId = CreateDatasetFor(folderId, localPath, log, err);
            return datasetId ? CreatePlainVersion(*datasetId, *text, log, err) : FileResult();
        });
}

FileResult CollaborationFileManager::UpdateFile(const std::string& datasetId,
                                                const std::wstring& localPath, ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationFileManager::UpdateFile"), err, FileResult(), [&] {
            const OperationLog log(L"UpdateFile");
            const auto text =
                AwaitUpload(IFileManager::UploadFile(localPath, L"", L"", err), log, err);
            // No dataset is created here, so a failed upload leaves the existing dataset without a
            // new version and with nothing else changed.
            return text ? CreatePlainVersion(datasetId, *text, log, err) : FileResult();
        });
}

FileResult CollaborationFileManager::UploadFileByWisp(const std::wstring& folderId,
                                                      const std::wstring& localPath,
                                                      ErrorCode& err) {
    // Passes an empty function, which the longer overload recognises and skips.
    return UploadFileByWisp(folderId, localPath, err, DatasetCreated());
}

FileResult CollaborationFileManager::UploadFileByWisp(const std::wstring& folderId,
                                                      const std::wstring& localPath, ErrorCode& err,
                                                      const DatasetCreated& datasetCreated) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationFileManager::UploadFileByWisp"), err, FileResult(), [&] {
            const OperationLog log(L"UploadFileByWisp");
            // The folder id is used twice in this operation: here as the destination of the
            // upload, and below as the folder of the new dataset.
            const auto upload = AwaitWispUpload(
                IFileManager::UploadFileByWisp(localPath, L"", L"", folderId, err), log, err);
            if (!upload) {
                return FileResult();
            }
            const auto datasetId = CreateDatasetFor(folderId, localPath, log, err);
            if (!datasetId) {
                return FileResult();
            }
            // Calling an empty std::function throws std::bad_function_call, hence the test. The
            // callback runs on this thread before the version request, so if the version fails the
            // caller still knows the dataset and can continue with UpdateFileByWisp instead of
            // creating a second one.
            if (datasetCreated) {
                datasetCreated(*datasetId);
            }
            return CreateWispVersion(*datasetId, *upload, log, err);
        });
}

FileResult CollaborationFileManager::UpdateFileByWisp(const std::string& datasetId,
                                                      const std::wstring& folderId,
                                                      const std::wstring& localPath,
                                                      ErrorCode& err) {
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationFileManager::UpdateFileByWisp"), err, FileResult(), [&] {
            const OperationLog log(L"UpdateFileByWisp");
            // The folder id serves the upload alone; the version is attached by the dataset id,
            // and nothing here checks that the dataset belongs to that folder.
            const auto upload = AwaitWispUpload(
                IFileManager::UploadFileByWisp(localPath, L"", L"", folderId, err), log, err);
            return upload ? CreateWispVersion(datasetId, *upload, log, err) : FileResult();
        });
}

namespace {

// What the upload jobs run: this manager's document-store uploads and the file manager's
// binding of a dataset version.
class CollaborationFileManagerJobUploads : public FileJobUploads {
public:
    FileResult UploadFileByWisp(const std::wstring& folderId, const std::wstring& localPath,
                                ErrorCode& err, const DatasetCreated& datasetCreated) override {
        // Goes through the four-argument overload so that a job gets the new dataset's id even
        // when the version step fails afterwards.
        return CollaborationFileManager::Instance().UploadFileByWisp(folderId, localPath, err,
                                                                     datasetCreated);
    }
    FileResult UpdateFileByWisp(const std::string& fileId, const std::wstring& folderId,
                                const std::wstring& localPath, ErrorCode& err) override {
        // What the job interface calls a file id is passed as the dataset id here, not as the
        // document-store id that an upload reports.
        return CollaborationFileManager::Instance().UpdateFileByWisp(fileId, folderId, localPath,
                                                                     err);
    }
    bool CreateFileDatasetRelationship(const std::string& dsId, int dsVersion,
                                       const std::string& fileId, int versionIndex,
                                       ErrorCode& err) override {
        // Here the two ids are distinct: the dataset and its version come first, then the stored
        // file and its version index. Both pairs are a string and an int, so the compiler would
        // not notice if they were swapped.
        return IFileManager::CreateFileDatasetRelationship(dsId, dsVersion, fileId, versionIndex,
                                                           err);
    }
};

// Installed when the library loads, so that jobs rebuilt at start find the uploads they run.
const bool kJobUploadsInstalled =
    (FileJobUploads::Install(std::make_shared<CollaborationFileManagerJobUploads>()), true);

}  // namespace

}  // namespace zel
