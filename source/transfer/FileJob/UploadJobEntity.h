#pragma once

// What the upload jobs share: the private copy they upload and then delete, the run's result,
// the frame of the stored record, the guarded run, and log sites named after the job's class.
// Job is that class: it names itself in kClassName (also its source file's name) and brings its
// record members through fromJsonForVuderuda and toJsonForVuderuda. Both jobs are instantiated
// once, in UploadJobEntity.cpp.

#include <functional>
#include <optional>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "IUploadFileJobEntity.h"
#include "PromiseData.h"
#include "ZelJobManager/JobType.h"
#include "ZelJobManager/LocalDbJobEntity.h"
#include "transfer/FileJob/JobRecord.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {

template <typename Job>
class UploadJobEntity : public LocalDbJobEntity, public IUploadFileJobEntity {
public:
    // No error after success; the stored result of a failed run; the base's answer otherwise,
    // also for a failed job that did not run in this process. Never waits.
    ErrorCode ErrorInfo() const override;
    bool fromJson(const std::string& record) override;
    std::string toJson() override;
    // The id the job's type is registered under: Job::TypeId().
    const std::string& GetTypeGuid() const override { return Job::TypeId(); }
    // By creation time; false (and an error line) for a job of another class.
    bool operator<(const LocalDbJobEntity& other) const override;

    const std::wstring& GetFileName() const override { return m_fileName; }
    const std::wstring& GetLocalFilePath() const { return m_localFilePath; }

    // Deletes the job's copy and then its job folder when empty; a path that is not a job copy
    // under the local-db cache folder is left alone. Always true.
    bool DeleteLocalFile();

    // The run's result; readable any number of times.
    std::optional<PromiseData> Result() const;

    // A record found ended at start leaves the store, and then its copy goes.
    void discardEnded() override;
    // Only a record whose local file is a job copy (see jobrecord::IsJobCopy) is run.
    bool isRestorable(std::wstring& reason) const override;

protected:
    // Failed: the run's failure result is still to be stored.
    enum class UploadOutcome { Succeeded, Failed, FailureStored };

    explicit UploadJobEntity(JobType type, const std::wstring& localFilePath = std::wstring(),
                             const std::wstring& fileName = std::wstring());

    void StoreResult(const PromiseData& result);
    UploadOutcome StoreSuccess(const std::wstring& message);
    // The run without the manager it needs: an error line and the stored result name `missing`.
    bool FailWithoutManager(const std::wstring& missing);
    // Runs `upload` on the job's own copy; when it fails or throws, the failure result says
    // what the error held. A local file that is no job copy is not uploaded.
    bool RunGuarded(const std::function<UploadOutcome(ErrorCode& err)>& upload);
    // Records the run's end, then leaves the store; the copy goes with the record: a record
    // left in the store needs its file (to run again, or to be discarded at the next start).
    void LeaveStore(bool succeeded);

    // The site of one of the job's functions, under the name of the job's source file.
    static ApiSite Site(const char* function);
    // Where reading the stored record fails.
    static ApiSite RecordSite();

    std::wstring m_localFilePath;
    std::wstring m_fileName;

private:
    static std::wstring ClassName();

    jobrecord::JobResult m_result;
};

}  // namespace zel
