// Arbitrary answers through the answer handling written inside operations: building-item id
// lists and records, module checks and category trees, configuration records and revisions. The
// operations run whole, against a pipeline stage on the pooled service clients that answers in
// place of the transport, so nothing leaves the process and no answer reading is copied here.
//
// No input may crash, hang, leak or trip a sanitizer. Beyond that: every call reaches the canned
// answer once; an answer other than 200 is a failure; the only exceptions are the REST SDK's
// http_exception and json_exception for a body that is not JSON (the callers' frames expect
// them); a list is replaced by one entry per element of a "data" array, and left whole otherwise.

#include <cpprest/http_client.h>
#include <cpprest/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "CannedAnswer.h"
#include "ZelCommon/Control.h"
#include "ZelLogging/Testing.h"
#include "ZelNetwork/Testing.h"
#include "webservice/NetworkEndpoints.h"
#include "webservice/NetworkProject.h"
#include "zelcompat/StringT.h"

namespace {

using namespace zel;
namespace ws = ZelWebService;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Loopback addresses on ports nobody serves: should the stage ever be bypassed, the request
// fails at once on this machine, and the answered count says so.
struct ServiceClient {
    const std::wstring& key;
    const wchar_t* baseUrl;
};
const ServiceClient kServiceClients[] = {
    {ServiceKey::Project, L"http://127.0.0.1:9/project"},
    {ServiceKey::Module, L"http://127.0.0.1:10/module"},
};

struct Stages {
    std::vector<std::shared_ptr<web::http::client::http_client>> clients;
    std::vector<std::unique_ptr<fuzz::AnswerStage>> stages;

    std::size_t Answered() const {
        std::size_t answered = 0;
        for (const auto& stage : stages) {
            answered += stage->Answered();
        }
        return answered;
    }
};

Stages& AnswerStages() {
    static Stages stages;
    return stages;
}

void InstallStages() {
    ZelNetworkControl::RestrictToLoopback(true);
    ZelNetworkControl::SetRetryLimitation(0);
    auto& installed = AnswerStages();
    for (const auto& service : kServiceClients) {
        Require(config::SetServiceUrl(service.key, service.baseUrl));
        auto client = ws::CreateClient(ws::core::GetServiceBaseUrl(service.key));
        installed.stages.push_back(std::make_unique<fuzz::AnswerStage>(*client));
        installed.clients.push_back(std::move(client));
    }
}

// The result of one operation, or none when it threw one of the expected exceptions.
std::optional<bool> Call(const std::function<bool()>& operation) {
    const std::size_t before = AnswerStages().Answered();
    std::optional<bool> result;
    try {
        result = operation();
    } catch (const web::http::http_exception&) {
    } catch (const web::json::json_exception&) {
    }
    Require(AnswerStages().Answered() == before + 1);
    return result;
}

// What ReadJson makes of the answer, where that can be told: the number of elements of its
// "data" array, or none when it has no such array. Unknown (false) when ReadJson would not
// read the body as JSON text as it stands.
bool ExpectedCount(const fuzz::CannedAnswer& answer, std::optional<std::size_t>& count) {
    if (answer.contentType == nullptr || std::strstr(answer.contentType, "json") == nullptr) {
        return false;
    }
    count.reset();
    if (answer.body.empty()) {
        return true;
    }
    std::error_code error;
    const auto body =
        web::json::value::parse(utility::string_t(answer.body.begin(), answer.body.end()), error);
    if (error) {
        return false;
    }
    if (body.is_object() && body.has_field(ZSTR("data")) && body.at(ZSTR("data")).is_array()) {
        count = body.at(ZSTR("data")).size();
    }
    return true;
}

// A list that starts with stale entries: replaced by one entry per element, or left whole.
template <typename Entry>
void CheckList(const fuzz::CannedAnswer& answer, const std::optional<bool>& result,
               const std::vector<Entry>& entries, std::size_t staleSize) {
    std::optional<std::size_t> count;
    if (!result || !*result) {
        Require(entries.size() == staleSize);
        return;
    }
    if (ExpectedCount(answer, count)) {
        Require(entries.size() == (count ? *count : staleSize));
    }
}

void CheckStatus(const fuzz::CannedAnswer& answer, const std::optional<bool>& result) {
    if (answer.status != web::http::status_codes::OK) {
        Require(result && !*result);
    }
}

constexpr std::size_t kStale = 2;

void IdLists(const fuzz::CannedAnswer& answer) {
    ErrorCode err;
    std::vector<std::wstring> itemIds(kStale, L"stale");
    auto result =
        Call([&] { return ws::GetBuildingItemIdsByDatasetId(err, itemIds, L"p1", L"d1"); });
    CheckStatus(answer, result);
    CheckList(answer, result, itemIds, kStale);

    std::vector<std::wstring> datasetIds(kStale, L"stale");
    result = Call([&] { return ws::GetDatasetIdsByBuildingItemId(err, datasetIds, L"p1", L"i1"); });
    CheckStatus(answer, result);
    CheckList(answer, result, datasetIds, kStale);
}

void BuildingItems(const fuzz::CannedAnswer& answer) {
    ErrorCode err;
    std::vector<ProjectItemConfig> records(kStale);
    auto result = Call([&] { return ws::GetBuildingItems(err, records, L"p1", 3); });
    CheckStatus(answer, result);
    CheckList(answer, result, records, kStale);

    ProjectItemConfig record;
    result = Call([&] { return ws::GetBuildingItem(err, record, L"p1", L"i1", 2); });
    CheckStatus(answer, result);

    std::wstring newItemId = L"stale";
    result = Call([&] { return ws::AddBuildingItem(err, newItemId, L"p1", 3, L"{\"a\":1}"); });
    CheckStatus(answer, result);
}

void ItemConfigs(const fuzz::CannedAnswer& answer) {
    for (const auto type : {ConfigType::SubItem, ConfigType::ElevationSet}) {
        ErrorCode err;
        std::vector<ProjectItemConfig> records(kStale);
        int revision = 7;
        const auto result = Call([&] {
            return ws::GetLatestConfigByProjectIdAndOwnerId(err, records, revision, L"p1", L"b1",
                                                            type);
        });
        CheckStatus(answer, result);
        CheckList(answer, result, records, kStale);
        Require(revision != 7);
    }
    ErrorCode err;
    ProjectItemConfig record;
    const auto result = Call([&] {
        return ws::GetProjectItemConfig(err, record, L"p1", L"i1", ConfigType::Coordinate, 1);
    });
    CheckStatus(answer, result);
}

void Modules(const fuzz::CannedAnswer& answer) {
    ErrorCode err;
    ModuleCategoryData root;
    auto result = Call(
        [&] { return ws::GetModuleCategories(err, root, L"tree", L"module", L"project", L"p1"); });
    CheckStatus(answer, result);

    result = Call([&] {
        return ws::IsModuleCanUpload(err, L"app", L"module", L"project", L"p1", L"c1", L"name",
                                     L"uid", L"md5");
    });
    CheckStatus(answer, result);

    std::string newModuleUid;
    result = Call([&] {
        return ws::AddModuleToProject(err, newModuleUid, L"project", L"p1", L"module", L"app",
                                      L"c1", L"key", L"name", L"md5", L"https://files/x.kpf");
    });
    CheckStatus(answer, result);
}

}  // namespace

// The operations' log lines are not looked at here; keep the capture small.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logging::SetCaptureLimit(16);
    InstallStages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto answer = fuzz::AnswerFromInput(data, size);
    for (const auto& stage : AnswerStages().stages) {
        stage->Serve(answer);
    }
    IdLists(answer);
    BuildingItems(answer);
    ItemConfigs(answer);
    Modules(answer);
    return 0;
}
