// A small host: points the library at a service, lists the user's projects and loads one,
// printing its fields and standard properties.
//
//   ProjectBrowser ORIGIN [PROJECT_ID]
//
// ORIGIN is the service's origin (http://127.0.0.1:PORT); every service key lives under it
// (ORIGIN/project, ORIGIN/module, ...). Without PROJECT_ID the first listed project is loaded.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "ICollaborationProject.h"
#include "ICollaborationProjectManager.h"
#include "ProjectModelTypes.h"
#include "ProjectStandardProperty.h"
#include "ZelCommon/Control.h"

namespace {

using zel::ErrorCode;
using zel::ICollaborationProject;
using ProjectList = std::vector<std::shared_ptr<ICollaborationProject>>;

const char* const kServiceKeys[] = {"project", "structure",     "module",
                                    "message", "authorization", "vxproxy"};
const char* const kStatusNames[] = {"Ongoing", "Suspended", "Completed"};
const char* const kGridTypeNames[] = {"TYPE_ONE", "TYPE_TWO"};
const char* const kPropertyTypeNames[] = {"String",  "Integer", "Long", "Double",   "DateTime",
                                          "Boolean", "Code",    "Enum", "EnumValue"};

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

void PrintList(const ProjectList& projects) {
    std::cout << projects.size() << " projects\n";
    for (const auto& project : projects) {
        std::cout << "  " << Utf8(project->GetId()) << "  " << Utf8(project->GetName()) << "  ["
                  << NameOf(project->GetStatus(), kStatusNames) << "]\n";
    }
}

void PrintProject(ICollaborationProject& project,
                  const std::vector<zel::ProjectStandardProperty>& properties) {
    std::cout << "id:            " << Utf8(project.GetId()) << "\n"
              << "name:          " << Utf8(project.GetName()) << "\n"
              << "status:        " << NameOf(project.GetStatus(), kStatusNames) << "\n"
              << "grid type:     " << NameOf(project.GetGridType(), kGridTypeNames) << "\n"
              << "size:          " << project.GetSize() << " bytes\n"
              << "standard properties (" << properties.size() << "):\n";
    for (const auto& property : properties) {
        std::cout << "  " << property.propertyId << " ("
                  << NameOf(property.valueType, kPropertyTypeNames)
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
    const ProjectList projects = zel::ICollaborationProjectManager::Get()->GetAllProjects(err);
    if (err.HasError()) {
        return Fail("listing the projects", err);
    }
    PrintList(projects);

    const std::wstring id = argc == 3          ? zel::utils::toWstring(argv[2])
                            : projects.empty() ? std::wstring()
                                               : projects.front()->GetId();
    if (id.empty()) {
        std::cerr << "no project to load\n";
        return 1;
    }
    const auto project = ICollaborationProject::Load(id, err);
    if (!project) {
        return Fail("loading the project", err);
    }
    std::vector<zel::ProjectStandardProperty> properties;
    if (!project->GetProjectStandardProperties(properties, err)) {
        return Fail("reading the standard properties", err);
    }
    std::cout << "\n";
    PrintProject(*project, properties);
    return 0;
}
