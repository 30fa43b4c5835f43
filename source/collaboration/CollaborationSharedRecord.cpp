/*
 * Keeps the values of one shared record as given at construction and lists the datasets shared
 * through it. The plain getters answer from those stored copies and make no request.
 * GetSharedDataSets asks the service through HttpClient on each call, using the stored id, and
 * keeps nothing of the answer, so two calls may differ.
 */
#include "CollaborationSharedRecord.h"

#include <memory>

#include "HttpClientServices.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {

ICollaborationSharedRecord::ICollaborationSharedRecord() = default;
ICollaborationSharedRecord::ICollaborationSharedRecord(const ICollaborationSharedRecord&) = default;
ICollaborationSharedRecord& ICollaborationSharedRecord::operator=(
    const ICollaborationSharedRecord&) = default;
ICollaborationSharedRecord::~ICollaborationSharedRecord() = default;

CollaborationSharedRecord::CollaborationSharedRecord(const std::wstring& id, ShareStatus status,
                                                     const std::wstring& name,
                                                     const std::wstring& shareId,
                                                     const std::wstring& consumedId)
    : id(id), name(name), status(status), shareId(shareId), consumedId(consumedId) {}

CollaborationSharedRecord::~CollaborationSharedRecord() = default;

std::vector<CollaborationSharedDatasetInfo> CollaborationSharedRecord::GetSharedDataSets(
    ErrorCode& err) {
    using Datasets = std::vector<CollaborationSharedDatasetInfo>;
    return ApiImplementationGuard(
        ZEL_API_SITE("zel::CollaborationSharedRecord::GetSharedDataSets"), err, Datasets(), [&] {
            // err is captured by reference, so what the request reports reaches the caller. No
            // contents gives an empty list, and err is then what tells a failed request from a
            // share without datasets.
            const auto contents = HttpClient::getShareContentById(id, err);
            Datasets datasets;
            datasets.reserve(contents.size());
            for (const auto& content : contents) {
                CollaborationSharedDatasetInfo dataset;
                dataset.id = content->getId();
                dataset.name = content->getName();
                dataset.versions = content->getVersions();
                datasets.push_back(std::move(dataset));
            }
            return datasets;
        });
}

// The error ends with this call, so an empty list here may mean either no datasets or a failure;
// use the other overload where that matters.
std::vector<CollaborationSharedDatasetInfo> CollaborationSharedRecord::GetSharedDataSets() {
    ErrorCode err;
    return GetSharedDataSets(err);
}

ShareStatus CollaborationSharedRecord::GetStatus() {
    return status;
}

std::wstring CollaborationSharedRecord::GetName() {
    return name;
}

std::wstring CollaborationSharedRecord::GetShareId() {
    return shareId;
}

}  // namespace zel
