// A small host: points the library at a service, lists the user's projects and loads one,
// printing its fields.
//
//   ProjectBrowser ORIGIN [PROJECT_ID]
//
// ORIGIN is the service's origin (http://127.0.0.1:PORT); every service key lives under it
// (ORIGIN/project, ORIGIN/module, ...). Without PROJECT_ID the first listed project is loaded.

#include <iostream>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "ZELHTTPPayloadProject.h"
#include "ZelCommon/Control.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkProject.h"

namespace {

using zel::ErrorCode;
using zel::http::ZELHTTPPayloadProject;

const char* const kServiceKeys[] = {"project", "structure",     "module",
                                    "message", "authorization", "vxproxy"};
const char* const kStatusNames[] = {"Ongoing", "Suspended", "Completed"};
const char* const kGridTypeNames[] = {"TYPE_ONE", "TYPE_TWO"};

std::string Utf8(const std::wstring& text) {
    return zel::utils::toString(text);
}

template <size_t N>
std::string NameOf(int value, const char* const (&names)[N]) {
    return value >= 0 && value < static_cast<int>(N) ? names[value] : "unknown";
}

bool PointAt(const std::string& origin) {
    for (const char* key : kServiceKeys) {
        if (!zel::config::SetServiceUrl(zel::utils::toWstring(key),
                                        zel::utils::toWstring(origin + "/" + key))) {
            std::cerr << "not a usable service origin: " << origin << "\n";
            return false;
        }
    }
    return true;
}

bool ListProjects(std::vector<ZELHTTPPayloadProject>& projects, ErrorCode& err) {
    return zel::ApiImplementationGuard(
        ZEL_API_SITE("ProjectBrowser::ListProjects"), err, false, [&] {
            return zel::http::SendNormalRequestWithRetry(&zel::ZelWebService::GetAllProjects, false,
                                                         err, projects, std::string("DEFAULT"));
        });
}

bool LoadProject(const std::wstring& id, ZELHTTPPayloadProject& project, ErrorCode& err) {
    return zel::ApiImplementationGuard(
        ZEL_API_SITE("ProjectBrowser::LoadProject"), err, false, [&] {
            return zel::http::SendNormalRequestWithRetry(&zel::ZelWebService::GetProject, false,
                                                         err, id, project);
        });
}

void PrintList(const std::vector<ZELHTTPPayloadProject>& projects) {
    std::cout << projects.size() << " projects\n";
    for (const auto& project : projects) {
        std::cout << "  " << Utf8(project.id) << "  " << Utf8(project.name) << "  ["
                  << NameOf(project.status, kStatusNames) << "]\n";
    }
}

void PrintProject(const ZELHTTPPayloadProject& project) {
    std::cout << "id:            " << Utf8(project.id) << "\n"
              << "name:          " << Utf8(project.name) << "\n"
              << "description:   " << Utf8(project.description) << "\n"
              << "owner:         " << Utf8(project.owner) << "\n"
              << "created:       " << Utf8(project.creationTime) << "\n"
              << "status:        " << NameOf(project.status, kStatusNames) << "\n"
              << "grid type:     " << NameOf(project.gridType, kGridTypeNames) << "\n"
              << "size:          " << project.size << " bytes\n"
              << "standard properties (" << project.standardProperties.size() << "):\n";
    for (const auto& property : project.standardProperties) {
        std::cout << "  " << property.propertyId << " (" << property.valueType
                  << ") = " << Utf8(property.value) << "\n";
    }
}

int Fail(const char* what, const ErrorCode& err) {
    std::cerr << what << " failed: " << Utf8(err.GetErrorMessage()) << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: " << argv[0] << " ORIGIN [PROJECT_ID]\n";
        return 2;
    }
    if (!PointAt(argv[1])) {
        return 2;
    }

    ErrorCode err;
    std::vector<ZELHTTPPayloadProject> projects;
    if (!ListProjects(projects, err)) {
        return Fail("listing the projects", err);
    }
    PrintList(projects);

    const std::wstring id = argc == 3          ? zel::utils::toWstring(argv[2])
                            : projects.empty() ? std::wstring()
                                               : projects.front().id;
    if (id.empty()) {
        std::cerr << "no project to load\n";
        return 1;
    }
    ZELHTTPPayloadProject project;
    if (!LoadProject(id, project, err)) {
        return Fail("loading the project", err);
    }
    std::cout << "\n";
    PrintProject(project);
    return 0;
}
