#pragma once

// Records, error values and answers that the operation tests of several folders build alike.

#include <cstdint>
#include <memory>
#include <string>

#include "Bedrock/ErrorCode.h"
#include "ComponentInfo.h"
#include "ErrorValue.h"
#include "IssuedDataSet.h"
#include "ZELHTTPPayloadBuildingItem.h"

namespace zel::test {

// The service's envelope around `data`: {"code": code, "msg": "ok", "data": data}.
inline std::string Envelope(const std::string& data, int code = 10000) {
    return R"({"code":)" + std::to_string(code) + R"(,"msg":"ok","data":)" + data + "}";
}

// An ErrorCode that already holds an earlier failure: FAILED with the GenericError "earlier".
inline ErrorCode HeldError() {
    ErrorCode err;
    err.Assign(ErrorValue::FAILED, std::make_shared<GenericError>(L"earlier"));
    return err;
}

// A component the host holds, by id and version.
inline ComponentInfo Info(int64_t id, int version) {
    ComponentInfo info;
    info.id = id;
    info.version = version;
    return info;
}

// A dataset named in an issue.
inline IssuedDataSet Dataset(bool isCurrent, const std::string& id, const std::wstring& name,
                             int version) {
    IssuedDataSet dataset;
    dataset.isCurrent = isCurrent;
    dataset.datasetId = id;
    dataset.datasetName = name;
    dataset.version = version;
    return dataset;
}

// A record of `type` whose every member a read must replace or clear.
inline ProjectItemConfig StaleRecord(ConfigType type) {
    ProjectItemConfig record;
    record.configType = type;
    record.id = L"stale-id";
    record.version = 99;
    record.birthTime = L"stale-birth";
    record.creationTime = L"stale-creation";
    record.configValue = L"stale-value";
    return record;
}

}  // namespace zel::test
