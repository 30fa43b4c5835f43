// Calls one function of the library and one of a stand-in through the installed headers and
// libraries; fails when either answers other than documented.

#include <cstdio>
#include <string>

#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "ConfigType.h"
#include "ZelCommon/Control.h"

int main() {
    const std::wstring name = zel::GetConfigTypeName(zel::ConfigType::GridConfig);
    const bool urlTaken = zel::config::SetServiceUrl(L"project", L"http://127.0.0.1:1/project");
    const bool guidValid = zel::uuid::IsValidGUID(zel::uuid::newUUIDV4());
    std::printf("ZelSDK consumer: config type 1 is %s, service URL %s, new UUID %s\n",
                zel::utils::toString(name).c_str(), urlTaken ? "set" : "refused",
                guidValid ? "valid" : "invalid");
    return name == L"GridConfig" && urlTaken && guidValid ? 0 : 1;
}
