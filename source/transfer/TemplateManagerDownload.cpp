// The template download of TemplateManager::DownloadTemplateFile, run to its end on a detached
// thread: the dataset's sample file, then the common library's or the project's template file
// into the templates folder, unless it is there already.

#include <exception>
#include <functional>
#include <string>

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "ZELHTTPPayloadTemplate.h"
#include "ZelNetwork/Sanitizer.h"
#include "transfer/TemplateManager.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkTemplates.h"
#include "webservice/NetworkTransfer.h"

namespace zel {
namespace {

using Outcome = TemplateDownloadOutcome;

Outcome Found(const std::wstring& path) {
    return {true, path, false};
}

Outcome Refused(const std::wstring& reason, bool logged) {
    return {false, reason, logged};
}

// A retried call failed: its own error message, logged.
Outcome CallFailed(const ErrorCode& err) {
    return Refused(err.GetErrorMessage(), true);
}

template <typename... Params, typename... Args>
bool Retried(bool (*operation)(ErrorCode&, Params...), ErrorCode& err, Args&&... args) {
    return http::SendNormalRequestWithRetry(operation, false, err, std::forward<Args>(args)...);
}

// The name comes from the service's record: one that could leave the templates folder or name
// a drive or stream is refused.
bool IsPlainTemplateFileName(const std::wstring& name) {
    return name.find_first_of(L"/\\:") == std::wstring::npos &&
           name.find(L'\0') == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

std::wstring TemplatePath(const std::wstring& name) {
    return FilePath::Combine(utils::getTemplatesPath(), name);
}

Outcome RefusedName(const std::wstring& name) {
    return Refused(L"refused template file name from the service: " + name, true);
}

// Fetches into a temporary file beside `path` and renames it into place, so the templates
// folder never holds a partial file under a template's name (a later download would take it
// for the template). `fetchFailed` gives the outcome when the fetch itself fails.
Outcome FetchInto(const std::wstring& path,
                  const std::function<bool(const std::wstring& temporary)>& fetch,
                  const std::function<Outcome()>& fetchFailed) {
    const std::wstring temporary =
        path + L"." + utils::toWstring(uuid::newUUIDV4()) + L".downloading";
    if (!fetch(temporary)) {
        utils::removeFile(temporary);
        return fetchFailed();
    }
    if (!utils::moveFile(temporary, path)) {
        utils::removeFile(temporary);
        return Refused(L"could not move the downloaded template file into place: " + path, true);
    }
    return Found(path);
}

// "<templateId>-<resource id>.<type>" from the common template library.
Outcome DownloadCommon(const http::ZELHTTPTemplateFileInfo& record, ErrorCode& err) {
    http::ZELHTTPFileResourceInfo resource;
    if (!Retried(&ZelWebService::GetFileListOfTemplate, err, record.templateId, resource)) {
        return CallFailed(err);
    }
    const std::wstring name =
        record.templateId + L"-" + resource.id + L"." + utils::LowerString(record.type);
    if (!IsPlainTemplateFileName(name)) {
        return RefusedName(name);
    }
    const std::wstring path = TemplatePath(name);
    if (utils::hasFile(path)) {
        return Found(path);
    }
    std::wstring url;
    if (!Retried(&ZelWebService::GetFileUrlOfTemplate, err, resource.id, record.templateId, url)) {
        return CallFailed(err);
    }
    return FetchInto(
        path,
        [&](const std::wstring& temporary) {
            return Retried(&ZelWebService::DownloadFileFromUrl, err, url, temporary);
        },
        [&] { return CallFailed(err); });
}

// "<uri>.<type>" from the project's own templates, a document-store file.
Outcome DownloadCustomized(const http::ZELHTTPTemplateFileInfo& record, ErrorCode& /*err*/) {
    if (record.uri.empty()) {
        return Refused(L"样板文件的uri为空", true);
    }
    const std::wstring name = record.uri + L"." + utils::LowerString(record.type);
    if (!IsPlainTemplateFileName(name)) {
        return RefusedName(name);
    }
    const std::wstring path = TemplatePath(name);
    if (utils::hasFile(path)) {
        return Found(path);
    }
    return FetchInto(
        path,
        [&](const std::wstring& temporary) {
            ErrorCode downloadError;
            return HttpClient::DownloadFileByWisp(record.uri, 1, temporary, downloadError)
                .get()
                .success;
        },
        [] { return Refused(L"样板文件从Wisp下载失败", true); });
}

struct TemplateSource {
    const wchar_t* samplePlateFrom;  // compared exactly
    Outcome (*download)(const http::ZELHTTPTemplateFileInfo& record, ErrorCode& err);
};

constexpr TemplateSource kTemplateSources[] = {
    {http::kSamplePlateFromCommon, &DownloadCommon},
    {http::kSamplePlateFromCustomize, &DownloadCustomized},
};

// The worker owns its error value: the caller's may be gone once DownloadTemplateFile returned.
Outcome DownloadTemplate(const std::wstring& datasetId, const std::wstring& projectId) {
    ErrorCode err;
    http::ZELHTTPTemplateFileInfo record;
    if (!Retried(&ZelWebService::GetTemplateFilesOfDataset, err, datasetId, projectId, record)) {
        return CallFailed(err);
    }
    if (record.id.empty()) {
        return Refused(L"工作单元没有配置样本。", false);
    }
    for (const TemplateSource& source : kTemplateSources) {
        if (record.samplePlateFrom == source.samplePlateFrom) {
            return source.download(record, err);
        }
    }
    return Refused(L"样板来源异常：既不是公共库又不是项目库。", false);
}

Outcome Guarded(const std::function<Outcome()>& download) {
    try {
        return download();
    } catch (const std::exception& e) {
        return Refused(ZelWebService::SanitizedWhat(e), true);
    } catch (...) {
        return Refused(L"unknown exception", true);
    }
}

}  // namespace

void worker_download_template_file(std::wstring datasetId, std::wstring projectId,
                                   std::promise<PromiseData> promise) {
    RunTemplateDownloadWorker(std::move(promise),
                              [&] { return DownloadTemplate(datasetId, projectId); });
}

void RunTemplateDownloadWorker(std::promise<PromiseData> promise,
                               const std::function<TemplateDownloadOutcome()>& download) {
    const Outcome outcome = Guarded(download);
    // Logged first: once the promise is fulfilled the worker touches nothing more.
    if (outcome.logged) {
        detail::LogAtSite(ZEL_API_SITE("worker_download_template_file"), outcome.text);
    }
    promise.set_value(PromiseData(
        outcome.success,
        outcome.success ? TransferResultCode::Success : TransferResultCode::Refused, outcome.text));
}

}  // namespace zel
