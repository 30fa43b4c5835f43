/*
 * Runs a batch as a small state machine. Start registers the authority request; each completion
 * then passes through Settle into Conclude, which records the outcome and picks the next steps
 * under the mutex, and Run carries those steps out unlocked. The map of requests in flight, keyed
 * by context address, decides whether a completion is known, how many downloads may start and when
 * the report is due. Configure has to come before Start, since a failing send can lead to the
 * report from within Start itself.
 */
#include "transfer/DownloadBatchFilesHandler.h"

#include <climits>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "Bedrock/FilePath.h"
#include "Bedrock/Utils.h"
#include "ErrorValue.h"
#include "ZelLogging/ILogManager.h"
#include "ZelNetwork/ExceptionError.h"
#include "datamodel/ZelPayloadProcessor.h"
#include "transfer/FileCachePath.h"
#include "transfer/SendRequestWithGenericRetry.h"
#include "transfer/SignedUrl.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkTransfer.h"

namespace zel::transfer {
namespace {

const std::wstring kBatchSuccess = L"success to batch download files";
const std::wstring kBatchFailure = L"failed to batch download files";
const std::wstring kUnreadableAuthority = L"the batch download authority answer cannot be read";

// Only inside a catch clause.
std::wstring CurrentExceptionText() {
    return ZelWebService::DescribedText(ZelWebService::DescribeCurrentException());
}

// The longest path and name the file system takes, in bytes.
constexpr std::size_t kMaxPathBytes = PATH_MAX - 1;
// NAME_MAX leaves the terminating null out of its count while PATH_MAX includes it, so only the
// path limit above loses one.
constexpr std::size_t kMaxNameBytes = NAME_MAX;

// Why a destination cannot be written whatever the file system holds, or nothing.
std::optional<std::wstring> UnwritablePath(const std::wstring& destination) {
    // The limits count bytes, not characters, so the converted text is measured: if each character
    // takes three bytes, a name of 100 characters is 300 bytes and exceeds a NAME_MAX of 255.
    const std::string bytes = utils::toString(destination);
    if (bytes.size() > kMaxPathBytes) {
        return L"the local path is too long to be written (" + std::to_wstring(bytes.size()) +
               L" bytes, at most " + std::to_wstring(kMaxPathBytes) + L")";
    }
    // Iterating a path yields its components one by one, so a path well under the total limit is
    // still refused for a single overlong name.
    for (const auto& name : std::filesystem::path(bytes)) {
        if (name.native().size() > kMaxNameBytes) {
            return L"a name in the local path is too long to be written (" +
                   std::to_wstring(name.native().size()) + L" bytes, at most " +
                   std::to_wstring(kMaxNameBytes) + L")";
        }
    }
    return std::nullopt;
}

// `path` relative to `folder`, which holds it, "/"-separated.
std::wstring RelativeInside(const std::wstring& path, const std::wstring& folder) {
    // Both sides are normalised first because lexically_relative compares component by component:
    // "/c/ds/a/../b.txt" against "/c" gives "ds/b.txt". The disk is not consulted.
    const auto inner = std::filesystem::path(utils::toString(path)).lexically_normal();
    const auto outer = std::filesystem::path(utils::toString(folder)).lexically_normal();
    return utils::toWstring(inner.lexically_relative(outer).generic_string());
}

// Gives a failure found on this side an error value, so that the caller's ErrorCode can be set
// even when no request reported one.
ErrorCode RefusalError(const std::wstring& reason) {
    ErrorCode error;
    error.Assign(ErrorValue::INVALID_PARAMETER, std::make_shared<GenericError>(reason));
    return error;
}

void LogError(const std::wstring& message) {
    ILogManager::Get()->Error(message);
}

}  // namespace

DownloadBatchFilesHandler::DownloadBatchFilesHandler()
    : m_promise({"FileDownload", __LINE__, "DownloadBatchFilesHandler::on_complete"}) {}

DownloadBatchFilesHandler::~DownloadBatchFilesHandler() = default;

void DownloadBatchFilesHandler::AdoptPromise(std::promise<PromiseData> promise) {
    m_promise.Adopt(std::move(promise));
}

// The ErrorCode is kept by address and written through in Report when the batch has failed.
void DownloadBatchFilesHandler::Configure(std::string localFolder, std::string datasetId,
                                          std::shared_ptr<ZelCallbackContext> callerContext,
                                          ErrorCode& callerError) {
    m_localFolder = std::move(localFolder);
    m_datasetId = std::move(datasetId);
    m_callerContext = std::move(callerContext);
    m_callerError = &callerError;
}

void DownloadBatchFilesHandler::Start(std::vector<std::string> seeds) {
    auto context = NewContext();
    {
        // Registered before sending, because the completion may arrive before the send returns and
        // Conclude ignores a context it cannot find. The empty index marks the authority request
        // and routes its answer to NoteAuthority.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inFlight.emplace(context.get(), std::nullopt);
    }
    try {
        // The lambda owns its dataset id and seeds and does not move them out, so calling it again
        // sends the same request.
        SendRequestWithGenericRetry(
            [datasetId = m_datasetId, seeds = std::move(seeds)](
                ErrorCode& err, std::shared_ptr<ZelCallbackContext> stepContext) {
                return ZelWebService::AcquireBatchDownloadAuthorityAsync(err, datasetId, seeds,
                                                                         std::move(stepContext));
            },
            context, std::make_shared<ErrorCode>());
    } catch (...) {
        // A throwing send is settled like a failed completion, otherwise the request would stay in
        // flight and the batch would not report. If the context was already settled, Conclude
        // finds nothing and leaves it alone.
        const auto text = CurrentExceptionText();
        Settle(context, false, TransferResultCode::Default, text, RefusalError(text));
    }
}

void DownloadBatchFilesHandler::Finish(const std::shared_ptr<ZelCallbackContext>&,
                                       PromiseData result) {
    m_promise.Fulfil(std::move(result));
}

void DownloadBatchFilesHandler::on_complete(int status, const std::wstring& text,
                                            const std::string&,
                                            std::shared_ptr<ZelCallbackContext> context,
                                            ErrorCode& err) {
    try {
        // The original status is passed on even when the flag was cleared, which lets NoteEntry
        // tell a failed write from a failed request. A null context is tolerated: it is looked up
        // as a null key, which is never registered.
        const bool answered =
            status == TransferResultCode::Success && context && context->propagate;
        Settle(context, answered, status, text, err);
    } catch (...) {
        m_promise.LogAt(L"a completion stopped by an exception: " + CurrentExceptionText());
    }
}

void DownloadBatchFilesHandler::Settle(const std::shared_ptr<ZelCallbackContext>& context,
                                       bool answered, int status, const std::wstring& text,
                                       const ErrorCode& err) {
    // The lambda runs inside Conclude while the mutex is held, so the two Note methods must not
    // lock it again.
    Conclude(context, [&](const std::optional<size_t>& index) {
        if (index) {
            NoteEntry(*index, answered, status, text, err);
        } else {
            NoteAuthority(answered, status, text, err);
        }
    });
}

template <typename Note>
void DownloadBatchFilesHandler::Conclude(const std::shared_ptr<ZelCallbackContext>& context,
                                         Note&& note) {
    NextSteps steps;
    bool known = false;
    {
        // Removing the request, recording its outcome and choosing what follows form one critical
        // section, so when two completions arrive together, just one of them sees the map become
        // empty.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_inFlight.find(context.get());
        if (found != m_inFlight.end()) {
            known = true;
            // Copied out because erasing the element invalidates the iterator.
            const auto index = found->second;
            // Erased before TakeNextSteps so that the freed place counts: with six in flight and
            // entries left, five remain and one more entry starts.
            m_inFlight.erase(found);
            note(index);
            steps = TakeNextSteps();
        }
    }
    // A second completion for the same context also ends here, since the first one removed it.
    if (!known) {
        m_promise.LogAt(L"a completion of no request in flight is left alone");
        return;
    }
    // This request is done: its context no longer holds the batch.
    context->handler.reset();
    // Runs after the lock is released, because StartEntry takes the same non-recursive mutex
    // through HasFailed and Conclude, and Report calls the caller's handler.
    Run(std::move(steps));
}

bool DownloadBatchFilesHandler::HasFailed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failure.has_value();
}

void DownloadBatchFilesHandler::NoteAuthority(bool answered, int status, const std::wstring& text,
                                              const ErrorCode& err) {
    if (!answered) {
        NoteFailure(status, text, err);
        return;
    }
    // A reader that throws is treated like one that returns false. In both cases m_authorityRead
    // stays false, so no entry is launched from a half-read list.
    bool read = false;
    try {
        read = ZelPayloadProcessor::CreateDatasetFilePathsByJson(text, m_entries);
    } catch (...) {
        m_entries.clear();
    }
    if (!read) {
        LogError(kUnreadableAuthority);
        NoteFailure(status, text, RefusalError(kUnreadableAuthority));
        return;
    }
    // From here on entries may launch. An answer that names no files leaves nothing in flight, and
    // zero finished of zero entries is reported as success.
    m_authorityRead = true;
}

void DownloadBatchFilesHandler::NoteEntry(size_t index, bool answered, int status,
                                          const std::wstring& text, const ErrorCode& err) {
    if (answered) {
        ++m_finished;
        return;
    }
    LogError(L"batch download entry failed with status " + std::to_wstring(status) + L": " +
             utils::toWstring(m_entries[index].first));
    if (status == TransferResultCode::Success) {
        // Downloaded, but the file could not be put in its place.
        const std::wstring why = L"the file of seed " + utils::toWstring(m_entries[index].first) +
                                 L" could not be written" +
                                 (text.empty() ? std::wstring() : L": " + text);
        // The request's own status would read as success in the report, so it is replaced.
        NoteFailure(TransferResultCode::LocalWriteFailed, why, RefusalError(why));
        return;
    }
    NoteFailure(status, text, err);
}

void DownloadBatchFilesHandler::NoteFailure(int status, const std::wstring& text,
                                            const ErrorCode& err) {
    // The failure recorded first is kept; that of a later entry has been logged by NoteEntry and
    // is dropped here.
    if (m_failure) {
        return;
    }
    m_failure = Failure{status, text, err};
    // A request can fail without filling its error value, for example when only its status tells
    // of the failure, so one is made from the status.
    if (!m_failure->error.HasError()) {
        m_failure->error =
            RefusalError(L"batch download step failed with status " + std::to_wstring(status));
    }
}

DownloadBatchFilesHandler::NextSteps DownloadBatchFilesHandler::TakeNextSteps() {
    NextSteps steps;
    // With ten entries, the authority answer launches entries 0 to 5, and each success then makes
    // room for 6, 7 and so on. Entries are counted in flight here, not when they are sent, so the
    // limit holds although sending happens after the lock is released.
    while (!m_failure && m_authorityRead && m_next < m_entries.size() &&
           m_inFlight.size() < kMaxInFlight) {
        Launch launch{NewContext(), m_entries[m_next]};
        m_inFlight.emplace(launch.context.get(), m_next);
        ++m_next;
        steps.launches.push_back(std::move(launch));
    }
    // After a failure nothing new is launched, but the report still waits for the requests already
    // out. Because a launch fills the map, one set of steps holds either launches or a report, not
    // both.
    if (m_inFlight.empty() && !m_reported) {
        m_reported = true;
        steps.report = true;
        steps.ok = !m_failure && m_authorityRead && m_finished == m_entries.size();
        if (m_failure) {
            // Copied so that Report can read it without the lock.
            steps.failure = *m_failure;
        }
    }
    return steps;
}

void DownloadBatchFilesHandler::Run(NextSteps steps) {
    // A launch may fail at once and settle inside StartEntry, which nests another Run. The
    // launches of this round were all registered beforehand, so no nested call can report while
    // one of them is still waiting to be started.
    for (const auto& launch : steps.launches) {
        StartEntry(launch);
    }
    if (steps.report) {
        Report(steps);
    }
}

void DownloadBatchFilesHandler::StartEntry(const Launch& launch) {
    // An entry decided on before another one failed is withdrawn unsent.
    if (HasFailed()) {
        // The empty note records nothing, but the entry already counts as in flight and must be
        // taken out, or the report would never come.
        Conclude(launch.context, [](const std::optional<size_t>&) {});
        return;
    }
    std::wstring reason;
    try {
        if (const auto placement = Destination(launch.entry, reason)) {
            SendRequestWithGenericRetry(
                [url = utils::toWstring(launch.entry.second), placement = *placement](
                    ErrorCode& err, std::shared_ptr<ZelCallbackContext> stepContext) {
                    return ZelWebService::GetFileByStreamModeIntoFolderAsync(
                        err, url, placement.folder, placement.relativePath, std::move(stepContext));
                },
                launch.context, std::make_shared<ErrorCode>());
            return;
        }
    } catch (...) {
        reason = CurrentExceptionText();
    }
    // Reached when Destination refused the entry or the set-up threw. Going through Settle frees
    // the place and records the failure just as a completion would.
    LogError(reason);
    Settle(launch.context, false, TransferResultCode::Refused, reason, RefusalError(reason));
}

std::optional<DownloadBatchFilesHandler::Placement> DownloadBatchFilesHandler::Destination(
    const std::pair<std::string, std::string>& entry, std::wstring& reason) const {
    // For dataset "ds", local folder "out" and seed "data/img/1.png", the relative part is
    // "img/1.png", the destination is ds/out/img/1.png below the cache, and the placement is the
    // cache folder with "ds/out/img/1.png".
    const auto& [seedPath, signedUrl] = entry;
    const auto slash = seedPath.find('/');
    if (slash == std::string::npos) {
        reason = L"invalid seed which has no '/'";
        return std::nullopt;
    }
    // The seed's first segment is dropped: the local folder stands in for it.
    const auto relative = utils::toWstring(seedPath.substr(slash + 1));
    // A seed such as "data/" leaves an empty relative path, which is refused here as well.
    if (!IsSafeRelativePath(relative)) {
        reason = L"invalid seed path: " + utils::toWstring(seedPath);
        return std::nullopt;
    }
    if (!IsUsableStorageUrl(utils::toWstring(signedUrl))) {
        reason = L"no usable storage address for seed: " + utils::toWstring(seedPath);
        return std::nullopt;
    }
    auto folder = utils::toString(DatasetCacheFolder(m_datasetId));
    utils::NormailizeFilePath(folder);
    const auto datasetFolder = utils::toWstring(folder);
    auto destination = FilePath::Combine(
        FilePath::Combine(datasetFolder, utils::toWstring(m_localFolder)), relative);
    // The local folder enters only at the join, so the finished path is checked again as a whole.
    // A path equal to the dataset's folder is refused too.
    if (!LiesInside(destination, datasetFolder)) {
        reason = L"invalid seed path: " + utils::toWstring(seedPath);
        return std::nullopt;
    }
    // Tested before the request starts, so nothing is fetched for a file that could not be
    // created.
    if (auto unwritable = UnwritablePath(destination)) {
        reason = *unwritable + L": " + utils::toWstring(seedPath);
        return std::nullopt;
    }
    // The walk starts at the file cache, so the dataset's folder itself is no link either.
    const auto cacheFolder = utils::toWstring(std::filesystem::path(folder).parent_path().string());
    return Placement{cacheFolder, RelativeInside(destination, cacheFolder)};
}

void DownloadBatchFilesHandler::Report(const NextSteps& steps) {
    const int status = steps.ok ? TransferResultCode::Success : steps.failure.status;
    const std::wstring text = steps.ok ? std::wstring() : steps.failure.text;
    ErrorCode unused;
    ErrorCode& callerError = m_callerError ? *m_callerError : unused;
    // Written before the handler is called and before the promise is fulfilled: once the future is
    // ready the caller may read its ErrorCode or let it go out of scope.
    if (!steps.ok) {
        callerError = steps.failure.error;
    }
    if (m_callerContext && m_callerContext->handler) {
        // An exception from the caller's handler is only logged, so the future is still fulfilled
        // below.
        try {
            m_callerContext->handler->on_complete(
                status, text, TransferOperationName::BatchDownloadAction,
                std::make_shared<ZelCallbackContext>(*m_callerContext), callerError);
        } catch (...) {
            m_promise.LogAt(L"the caller's handler threw: " + CurrentExceptionText());
        }
    }
    if (steps.ok) {
        m_promise.Fulfil(PromiseData(true, TransferResultCode::Success, kBatchSuccess));
        return;
    }
    LogError(kBatchFailure);
    m_promise.Fulfil(FailureResult(status, text));
}

// The context owns the handler, which keeps the batch alive while a request is out; Conclude cuts
// that link again. shared_from_this needs a handler already held by a shared_ptr, so this cannot
// be called from the constructor.
std::shared_ptr<ZelCallbackContext> DownloadBatchFilesHandler::NewContext() {
    auto context = std::make_shared<ZelCallbackContext>();
    context->handler = shared_from_this();
    context->propagate = true;
    return context;
}

}  // namespace zel::transfer
