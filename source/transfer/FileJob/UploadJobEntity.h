#pragma once

// What the upload jobs share: the private copy they upload and then delete, the run's result,
// the frame of the stored record, the guarded run, and log sites named after the job's class.
// Job is that class: it names itself in kClassName (also its source file's name) and brings its
// record members through fromJsonForVuderuda and toJsonForVuderuda.

#include <functional>
#include <optional>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/JsonWrapper.h"
#include "Bedrock/Utils.h"
#include "IUploadFileJobEntity.h"
#include "PromiseData.h"
#include "ZelJobManager/JobType.h"
#include "ZelJobManager/LocalDbJobEntity.h"
#include "ZelLogging/ILogManager.h"
#include "transfer/FileJob/JobRecord.h"
#include "webservice/NetworkCommon.h"

namespace zel {

template <typename Job>
class UploadJobEntity : public LocalDbJobEntity, public IUploadFileJobEntity {
public:
    // No error after success; the stored result of a failed run; the base's answer otherwise,
    // also for a failed job that did not run in this process. Never waits.
    ErrorCode ErrorInfo() const override {
        return m_result.ErrorFor(GetStatus(), JobEntity::ErrorInfo());
    }

    bool fromJson(const std::string& record) override {
        return jobrecord::ReadRecord(record, m_jobId, [this](const JsonWrapper& json) {
            return static_cast<Job&>(*this).fromJsonForVuderuda(json);
        });
    }

    std::string toJson() override {
        return jobrecord::WriteRecord(JobId(), [this](JsonWrapper& json) {
            static_cast<Job&>(*this).toJsonForVuderuda(json);
        });
    }

    // By creation time; false (and an error line) for a job of another class.
    bool operator<(const LocalDbJobEntity& other) const override {
        return jobrecord::CreatedBefore(static_cast<const Job&>(*this), other, Site("operator <"),
                                        (L"it is not a " + ClassName() + L" object.").c_str());
    }

    const std::wstring& GetFileName() const override { return m_fileName; }
    const std::wstring& GetLocalFilePath() const { return m_localFilePath; }

    // Deletes the job's copy and then its job folder when empty; a path that is not a job copy
    // under the local-db cache folder is left alone. Always true.
    bool DeleteLocalFile() {
        return jobrecord::DeleteJobCopy(m_localFilePath, Site("DeleteLocalFile"));
    }

    // The run's result; readable any number of times.
    std::optional<PromiseData> Result() const { return m_result.Get(); }

protected:
    // Failed: the run's failure result is still to be stored.
    enum class UploadOutcome { Succeeded, Failed, FailureStored };

    explicit UploadJobEntity(JobType type, const std::wstring& localFilePath = std::wstring(),
                             const std::wstring& fileName = std::wstring())
        : m_localFilePath(localFilePath), m_fileName(fileName) {
        SetType(type);
    }

    void StoreResult(const PromiseData& result) { m_result.Store(result); }

    UploadOutcome StoreSuccess(const std::wstring& message) {
        StoreResult(PromiseData(true, TransferResultCode::Success, message));
        return UploadOutcome::Succeeded;
    }

    // The run without the manager it needs: an error line and the stored result name `missing`.
    bool FailWithoutManager(const std::wstring& missing) {
        ILogManager::Get()->Error(L"[ZELSDK][" + ClassName() + L"::resumeExcution] " + missing);
        StoreResult(PromiseData(false, TransferResultCode::JobManagerMissing, missing));
        return false;
    }

    // Runs `upload`; when it fails or throws, the failure result says what the error held.
    bool RunGuarded(const std::function<UploadOutcome(ErrorCode& err)>& upload) {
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

    // The copy goes with the record: a record left in the store runs again at the next start
    // and needs its file.
    void LeaveStore() {
        if (remove()) {
            DeleteLocalFile();
        }
    }

    // The site of one of the job's functions, under the name of the job's source file.
    static ApiSite Site(const char* function) {
        return ApiSite{Job::kClassName, __LINE__,
                       std::string("zel::") + Job::kClassName + "::" + function};
    }

    // Where reading the stored record fails.
    static ApiSite RecordSite() { return Site("fromJsonForVuderuda"); }

    std::wstring m_localFilePath;
    std::wstring m_fileName;

private:
    static std::wstring ClassName() { return utils::toWstring(Job::kClassName); }

    jobrecord::JobResult m_result;
};

}  // namespace zel
