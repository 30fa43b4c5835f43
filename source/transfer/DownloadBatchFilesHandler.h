#pragma once

// Completion handler of HttpClient::downloadBatchFiles: one authority request names a signed
// address per file of a dataset, then the files are fetched by streamed downloads, at most six
// at a time, each straight to its place below the dataset's folder of the file cache.
//
// The batch reports once, after nothing of it is in flight any more: an entry counts only when
// its download answered 200 with its flag still set, the first failure stops further starts and
// is what the report carries. Every request writes an error value of its own; the caller's
// ErrorCode receives the first failure once, before the report. Requests start outside the
// handler's lock, files are put below the dataset's folder without following a link planted
// there, a file that cannot be written fails its entry with LocalWriteFailed and the reason, and
// nothing a completion meets (an unreadable authority answer, a server
// path that would leave the cache, a set-up that throws) leaves the handler as an exception.

#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"
#include "FileUrlInfo.h"
#include "PromiseData.h"
#include "transfer/TransferPromise.h"

namespace zel::transfer {

class DownloadBatchFilesHandler : public IZelCallback,
                                  public std::enable_shared_from_this<DownloadBatchFilesHandler> {
public:
    static constexpr size_t kMaxInFlight = 6;

    DownloadBatchFilesHandler();
    ~DownloadBatchFilesHandler() override;

    void AdoptPromise(std::promise<PromiseData> promise);

    // Before Start: the normalised local folder below the dataset's folder, the dataset id, the
    // caller's context (may be empty) and the caller's ErrorCode, which must live until the
    // future is ready.
    void Configure(std::string localFolder, std::string datasetId,
                   std::shared_ptr<ZelCallbackContext> callerContext, ErrorCode& callerError);

    // Sends the authority request for the seeds.
    void Start(std::vector<std::string> seeds);

    // Ends a batch that has sent nothing (a refused argument): the future only.
    void Finish(const std::shared_ptr<ZelCallbackContext>& context, PromiseData result);

    // Runs `body`; an exception it throws ends a batch that has sent nothing with (false, -1,
    // its text).
    template <typename Body>
    void FinishOnException(const std::shared_ptr<ZelCallbackContext>&, Body&& body) {
        try {
            body();
        } catch (...) {
            m_promise.FulfilWithException(std::current_exception());
        }
    }

    void on_complete(int status, const std::wstring& text, const std::string& operation,
                     std::shared_ptr<ZelCallbackContext> context, ErrorCode& err) override;

private:
    struct Failure {
        int status = 0;
        std::wstring text;
        ErrorCode error;
    };

    // An entry about to start: its context is already counted in flight.
    struct Launch {
        std::shared_ptr<ZelCallbackContext> context;
        std::pair<std::string, std::string> entry;  // seed path, signed address
    };

    // What a settled completion leaves to do once the lock is released.
    struct NextSteps {
        std::vector<Launch> launches;
        bool report = false;
        bool ok = false;
        Failure failure;
    };

    // The answer of the request of `context`.
    void Settle(const std::shared_ptr<ZelCallbackContext>& context, bool answered, int status,
                const std::wstring& text, const ErrorCode& err);
    // Takes the request of `context` out of flight, lets `note(its entry index)` record what it
    // brought, then runs what follows; a context that is not in flight is left alone.
    template <typename Note>
    void Conclude(const std::shared_ptr<ZelCallbackContext>& context, Note&& note);
    bool HasFailed();
    // Under the lock: the entries the answer brings, or the failure it is.
    void NoteAuthority(bool answered, int status, const std::wstring& text, const ErrorCode& err);
    void NoteEntry(size_t index, bool answered, int status, const std::wstring& text,
                   const ErrorCode& err);
    void NoteFailure(int status, const std::wstring& text, const ErrorCode& err);
    // Under the lock: entries to start while none has failed and fewer than six run, or the
    // report once nothing runs.
    NextSteps TakeNextSteps();
    void Run(NextSteps steps);
    void StartEntry(const Launch& launch);
    // Where an entry's file goes: a path below the file cache folder (the dataset's folder
    // first), which it never leaves.
    struct Placement {
        std::wstring folder;
        std::wstring relativePath;
    };
    // Where an entry goes, or nothing (with `reason`) when its path or address is refused or its
    // path is longer than the file system takes.
    std::optional<Placement> Destination(const std::pair<std::string, std::string>& entry,
                                         std::wstring& reason) const;
    void Report(const NextSteps& steps);
    std::shared_ptr<ZelCallbackContext> NewContext();

    TransferPromise m_promise;
    std::mutex m_mutex;
    // The requests in flight, by context: no index for the authority request, else the entry's.
    std::map<const ZelCallbackContext*, std::optional<size_t>> m_inFlight;
    http::DatasetFilePathList m_entries;
    size_t m_next = 0;
    size_t m_finished = 0;
    bool m_authorityRead = false;
    bool m_reported = false;
    std::optional<Failure> m_failure;

    std::string m_localFolder;
    std::string m_datasetId;
    std::shared_ptr<ZelCallbackContext> m_callerContext;
    ErrorCode* m_callerError = nullptr;
};

}  // namespace zel::transfer
