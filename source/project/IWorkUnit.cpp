/*
 * Publishes a version of a dataset known by its modelling id, in two steps: look up the dataset,
 * then send the publish request with its id.
 */
#include "IWorkUnit.h"

#include <string>

#include "DatasetInfo.h"
#include "ICollaborationProjectManager.h"
#include "webservice/ApiImplementationGuard.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkPublish.h"

namespace zel {

// Assignment copies nothing at this level, so the target keeps its own state.
IWorkUnit& IWorkUnit::operator=(const IWorkUnit&) {
    return *this;
}

IWorkUnit& IWorkUnit::operator=(IWorkUnit&&) {
    return *this;
}

bool IWorkUnit::MarkPublish(std::string modelingId, int version, const std::wstring& description,
                            ErrorCode& err) {
    return ApiImplementationGuard(ZEL_API_SITE("zel::IWorkUnit::MarkPublish"), err, false, [&] {
        const DatasetInfo dataset =
            ICollaborationProjectManager::Get()->GetDatasetInfoByModelingId(modelingId, err);
        // Without a dataset there is nothing to publish; the lookup's error stays in `err`.
        if (dataset.id.empty()) {
            return false;
        }
        return http::SendNormalRequestWithRetry(&ZelWebService::MarkPublish, false, err, dataset.id,
                                                version, description);
    });
}

}  // namespace zel
