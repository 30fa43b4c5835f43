#pragma once

// What the transfer tests share: a fixture with the scripted service, a temporary local root
// and a local source file; the six two-step transfer functions as table rows, each with the
// authority route it asks and the answer that points it at a storage address; and a bounded
// wait on a transfer's future.

#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "HttpClientTransfer.h"
#include "OperationTestSupport.h"
#include "PromiseData.h"
#include "TempFolder.h"
#include "ZelCommon/Control.h"
#include "ZelNetwork/Sanitizer.h"
#include "zelcompat/StringT.h"

namespace zel::test {

namespace fs = std::filesystem;

constexpr auto kTransferWait = std::chrono::seconds(60);
// The HTTP timeout of the transfer tests (set once for the executable).
constexpr int kShortHttpTimeoutSeconds = 2;

inline std::wstring Wide(const fs::path& path) {
    return utils::toWstring(path.string());
}

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The transfer's result, or nothing when it did not arrive in time.
inline std::optional<PromiseData> Await(std::future<PromiseData>& future,
                                        std::chrono::seconds timeout = kTransferWait) {
    if (future.wait_for(timeout) != std::future_status::ready) {
        return std::nullopt;
    }
    return future.get();
}

// What a transfer works on: the file to upload, where a download goes, the caller's error.
struct TransferEnv {
    fs::path source;
    fs::path destination;
    ErrorCode err;
};

struct TransferFunction {
    const char* name;
    bool upload;
    std::string authorityMethod;
    std::string authorityPath;  // raw path at the scripted service
    // The authority answer that names `storageUrl`.
    std::function<std::string(const std::string& storageUrl)> answer;
    // The text the handler is given for that answer: the whole body or its "data" member.
    bool dataMember;
    std::function<std::future<PromiseData>(TransferEnv& env)> call;
};

inline std::string JsonText(const std::wstring& url) {
    return utils::toString(fromStringT(web::json::value::string(toStringT(url)).serialize()));
}

inline std::string UrlJson(const std::string& url) {
    return JsonText(utils::toWstring(url));
}

inline const std::vector<TransferFunction>& TransferFunctions() {
    static const std::vector<TransferFunction> functions = {
        {"uploadFile", true, "PUT", "/project/file/new",
         [](const std::string& url) {
             return R"({"fileOSSPath":"remote/a.bin","fileUrlWithSAS":)" + UrlJson(url) + "}";
         },
         false,
         [](TransferEnv& env) {
             return HttpClient::uploadFile(env.err, Wide(env.source), L"a.bin", L"remote", false);
         }},
        {"uploadFileByWisp", true, "GET", "/project/file/doc/upload/url/with/filename",
         [](const std::string& url) {
             return R"({"code":10000,"data":{"fileOSSPath":"remote/a.bin","fileUrlWithSAS":)" +
                    UrlJson(url) + "}}";
         },
         true,
         [](TransferEnv& env) {
             return HttpClient::uploadFileByWisp(env.err, Wide(env.source), L"folder-1", L"a.bin",
                                                 L"remote", false);
         }},
        {"uploadModule", true, "POST", "/module/sp/spp/types/rt/files/sign_upload_url",
         [](const std::string& url) {
             return R"({"code":10000,"data":[{"file_key":"key-1","url_with_signature":)" +
                    UrlJson(url) + "}]}";
         },
         true,
         [](TransferEnv& env) {
             return HttpClient::uploadModule(env.err, Wide(env.source), L"m.kpf", L"md5-text",
                                             L"sp", L"spp", L"rt", false);
         }},
        {"downloadFile", false, "POST", "/project/file/read",
         [](const std::string& url) { return R"({"fileUrlWithSAS":)" + UrlJson(url) + "}"; }, false,
         [](TransferEnv& env) {
             return HttpClient::downloadFile(L"remote/a.bin", Wide(env.destination), env.err);
         }},
        {"DownloadFileByWisp", false, "POST", "/project/file/doc/f1/download/url",
         [](const std::string& url) {
             return R"({"code":10000,"data":{"fileUrlWithSAS":)" + UrlJson(url) + "}}";
         },
         true,
         [](TransferEnv& env) {
             return HttpClient::DownloadFileByWisp(L"f1", 3, Wide(env.destination), env.err);
         }},
        {"downloadModuleFile", false, "POST", "/module/sp/spp/types/rt/files/sign_download_url",
         [](const std::string& url) {
             return R"({"code":10000,"data":[{"file_key":"key-1","url_with_signature":)" +
                    UrlJson(url) + "}]}";
         },
         false,
         [](TransferEnv& env) {
             return HttpClient::downloadModuleFile(
                 L"{\"file_key\":\"key-1\"}", Wide(env.destination), L"rt", L"sp", L"spp", env.err);
         }},
    };
    return functions;
}

// The text a handler is handed for a 200 authority answer, as the web service layer passes it.
inline std::wstring HandedText(const TransferFunction& function, const std::string& answer) {
    const auto body = web::json::value::parse(toStringT(answer));
    return fromStringT(function.dataMember ? body.at(toStringT(L"data")).serialize()
                                           : body.serialize());
}

// The message of a transfer that ends on its first step: the handed text, sanitized as every
// message is (an authority answer holds signed URLs).
inline std::wstring FailedResultText(const TransferFunction& function, const std::string& answer) {
    return ZelWebService::SanitizeText(HandedText(function, answer));
}

// The scripted service with one attempt per request, the library's local folders under a
// temporary root and a small source file.
class TransferFixture : public SingleAttemptFixture {
protected:
    static constexpr const char* kSignature = "sig=secret-signature-42";
    static constexpr const char* kObject = "/storage/obj.bin";

    void SetUp() override {
        SingleAttemptFixture::SetUp();
        folder_.emplace("zel-transfer");
        bedrock::SetLocalRoot(Wide(folder_->Path() / "root"));
        env_.source = folder_->Path() / "source.bin";
        env_.destination = folder_->Path() / "out" / "destination.bin";
        content_ = std::string("transfer bytes \0\x01\xff end", 22);
        WriteAll(env_.source, content_);
    }

    void TearDown() override {
        SingleAttemptFixture::TearDown();
        bedrock::ResetLocalFolders();
        bedrock::SetDefaultPathPrefix("");
    }

    std::string StorageUrl() { return Service().StorageUrl("obj.bin", kSignature); }

    // The authority route answers 200 with `answer`.
    void ScriptAuthority(const TransferFunction& function, const std::string& answer) {
        Service().Script(function.authorityMethod, function.authorityPath,
                         ScriptedAnswer::Json(200, answer));
    }

    size_t StorageRequestCount() {
        size_t count = 0;
        for (const auto& request : Service().Requests()) {
            count += request.rawPath.rfind("/storage/", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    const fs::path& Folder() const { return folder_->Path(); }

    TransferEnv env_;
    std::string content_;

private:
    std::optional<TempFolder> folder_;
};

}  // namespace zel::test
