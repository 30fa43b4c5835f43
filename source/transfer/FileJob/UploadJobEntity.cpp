/*
 * Holds the steps both upload jobs share, from reading the record to storing the result and giving
 * up the local copy. Calls reach the concrete job through a static_cast to Job, while the job
 * hands its own upload to RunGuarded as a callback. RunGuarded turns a refusal, a failure or an
 * exception into a stored result, and LeaveStore is called after that to end the record.
 */
#include "transfer/FileJob/UploadJobEntity.h"

#include "Bedrock/Utils.h"
#include "ZelLogging/ILogManager.h"
#include "transfer/FileJob/UploadFileJobEntity.h"
#include "transfer/FileJob/UploadModuleJobEntity.h"

namespace zel {

template <typename Job>
UploadJobEntity<Job>::UploadJobEntity(JobType type, const std::wstring& localFilePath,
                                      const std::wstring& fileName)
    : m_localFilePath(localFilePath), m_fileName(fileName) {
    SetType(type);
}

template <typename Job>
ErrorCode UploadJobEntity<Job>::ErrorInfo() const {
    return m_result.ErrorFor(GetStatus(), JobEntity::ErrorInfo());
}

// Nothing checks the cast at run time: it relies on Job being the very class that derives from
// UploadJobEntity<Job>.
template <typename Job>
bool UploadJobEntity<Job>::fromJson(const std::string& record) {
    return jobrecord::ReadRecord(record, m_jobId, [this](const JsonWrapper& json) {
        return static_cast<Job&>(*this).fromJsonForVuderuda(json);
    });
}

template <typename Job>
std::string UploadJobEntity<Job>::toJson() {
    return jobrecord::WriteRecord(
        JobId(), [this](JsonWrapper& json) { static_cast<Job&>(*this).toJsonForVuderuda(json); });
}

template <typename Job>
bool UploadJobEntity<Job>::operator<(const LocalDbJobEntity& other) const {
    const std::wstring message = L"it is not a " + ClassName() + L" object.";
    return jobrecord::CreatedBefore(static_cast<const Job&>(*this), other, Site("operator <"),
                                    message.c_str());
}

template <typename Job>
bool UploadJobEntity<Job>::DeleteLocalFile() {
    return jobrecord::DeleteJobCopy(m_localFilePath, Site("DeleteLocalFile"));
}

template <typename Job>
std::optional<PromiseData> UploadJobEntity<Job>::Result() const {
    return m_result.Get();
}

template <typename Job>
void UploadJobEntity<Job>::StoreResult(const PromiseData& result) {
    m_result.Store(result);
}

template <typename Job>
typename UploadJobEntity<Job>::UploadOutcome UploadJobEntity<Job>::StoreSuccess(
    const std::wstring& message) {
    StoreResult(PromiseData(true, TransferResultCode::Success, message));
    return UploadOutcome::Succeeded;
}

// The answer is always false, so resumeExcution can return the call directly.
template <typename Job>
bool UploadJobEntity<Job>::FailWithoutManager(const std::wstring& missing) {
    ILogManager::Get()->Error(L"[ZELSDK][" + ClassName() + L"::resumeExcution] " + missing);
    StoreResult(PromiseData(false, TransferResultCode::JobManagerMissing, missing));
    return false;
}

template <typename Job>
void UploadJobEntity<Job>::discardEnded() {
    if (remove()) {
        DeleteLocalFile();
    }
}

// The reason is written only on refusal; RunGuarded puts it into its log line and the stored
// result.
template <typename Job>
bool UploadJobEntity<Job>::isRestorable(std::wstring& reason) const {
    if (jobrecord::IsJobCopy(m_localFilePath)) {
        return true;
    }
    reason = L"its local file is not a job copy inside its own job folder";
    return false;
}

template <typename Job>
bool UploadJobEntity<Job>::RunGuarded(const std::function<UploadOutcome(ErrorCode& err)>& upload) {
    std::wstring refusal;
    // Tested on each run, so a job queued directly, and not rebuilt from a record, has to pass as
    // well.
    if (!isRestorable(refusal)) {
        detail::LogAtSite(Site("resumeExcution"), L"not uploaded: " + refusal);
        StoreResult(
            PromiseData(false, TransferResultCode::JobUploadFailed, L"上传文件失败：" + refusal));
        return false;
    }
    // Declared outside the try block so that its message can still be read after an exception.
    // Succeeded and FailureStored return at once with the stored result untouched; Failed and an
    // exception both fall through to the StoreResult below.
    ErrorCode err;
    try {
        const UploadOutcome outcome = upload(err);
        if (outcome != UploadOutcome::Failed) {
            return outcome == UploadOutcome::Succeeded;
        }
    } catch (...) {
        // What the upload returned, if anything, is dropped with the exception.
    }
    StoreResult(PromiseData(false, TransferResultCode::JobUploadFailed,
                            L"上传文件失败：" + err.GetErrorMessage()));
    return false;
}

template <typename Job>
void UploadJobEntity<Job>::LeaveStore(bool succeeded) {
    // The end state is saved before the removal: if the record cannot be removed, it stays behind
    // marked as ended, not as a job still to be run.
    saveEnd(succeeded ? JobStateFinished : JobStateFailed);
    discardEnded();
}

// For the file job and "DeleteLocalFile" the function reads
// "zel::UploadFileJobEntity::DeleteLocalFile". The line number is the same for every caller, so
// only the function name tells the sites of one job apart.
template <typename Job>
ApiSite UploadJobEntity<Job>::Site(const char* function) {
    return ApiSite{Job::kClassName, __LINE__,
                   std::string("zel::") + Job::kClassName + "::" + function};
}

template <typename Job>
ApiSite UploadJobEntity<Job>::RecordSite() {
    return Site("fromJsonForVuderuda");
}

template <typename Job>
std::wstring UploadJobEntity<Job>::ClassName() {
    return utils::toWstring(Job::kClassName);
}

// The member bodies are visible only in this source file, so another job class needs its own line
// here to link.
template class UploadJobEntity<UploadFileJobEntity>;
template class UploadJobEntity<UploadModuleJobEntity>;

}  // namespace zel
