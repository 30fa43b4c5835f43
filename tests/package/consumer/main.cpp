// A host built against the installed package alone: it includes every installed header (the
// generated AllHeaders.h), links ZelSDK::ZelSDK (or `pkg-config --libs zelsdk`) and nothing else,
// keeps cpprestsdk's U() macro, and calls the library and each stand-in it reaches through
// ZelSDK. Fails when any of them answers other than documented.

#include <cpprest/details/basic_types.h>

#include <cstdio>
#include <string>

#include "AllHeaders.h"

int main() {
    // U() is the REST SDK's own macro; a host that includes our headers keeps it.
    const utility::string_t rest = U("kept");
    const std::wstring name = zel::GetConfigTypeName(zel::ConfigType::GridConfig);
    const bool urlTaken = zel::config::SetServiceUrl(L"project", L"http://127.0.0.1:1/project");
    const bool guidValid = zel::uuid::IsValidGUID(zel::uuid::newUUIDV4());
    const bool signedIn = zel::auth::SignIn(L"session", L"account", L"token", L"name");
    const bool httpBothWays =
        zel::ErrorValue::IsHttpError(zel::ErrorValue::HTTP_ERROR) &&
        zel::ErrorValue::IsHttpError(static_cast<int64_t>(0xFFFFFFFFE8000002ull)) &&
        !zel::ErrorValue::IsHttpError(zel::ErrorValue::FAILED);
    // The job manager comes with ZelSDK::ZelSDK: nothing is stored, so nothing is listed.
    const bool noJobs = zel::jobs::StoredRecords().empty();
    std::printf(
        "ZelSDK %s consumer: config type 1 is %s, service URL %s, new UUID %s, %s, "
        "HTTP_ERROR %s, jobs %s, U() %s\n",
        ZELSDK_VERSION_STRING, zel::utils::toString(name).c_str(), urlTaken ? "set" : "refused",
        guidValid ? "valid" : "invalid", signedIn ? "signed in" : "not signed in",
        httpBothWays ? "told" : "missed", noJobs ? "none" : "some", rest.c_str());
    const bool ok = name == L"GridConfig" && urlTaken && guidValid && signedIn && httpBothWays &&
                    noJobs && ZELSDK_VERSION >= 100;
    return ok ? 0 : 1;
}
