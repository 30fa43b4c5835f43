// The upload-job functions of ICollaborationFileManager. They need the job manager and the
// upload job entity, which this build does not have yet: each one refuses with an error line
// and its failure value, and queues nothing.

#include "ICollaborationFileManager.h"
#include "ZelLogging/ILogManager.h"

namespace zel {
namespace {

bool Unavailable(const wchar_t* function) {
    ILogManager::Get()->Error(std::wstring(L"[ZELSDK]") + function +
                              L": upload jobs are not available in this build");
    return false;
}

}  // namespace

bool ICollaborationFileManager::UploadFileByJob(const std::string&, const std::wstring&,
                                                const std::wstring&, const std::wstring&) {
    return Unavailable(L"ICollaborationFileManager::UploadFileByJob");
}

bool ICollaborationFileManager::UploadFileByJob(const std::string&, const std::wstring&,
                                                const std::wstring&) {
    return Unavailable(L"ICollaborationFileManager::UploadFileByJob");
}

bool ICollaborationFileManager::UpdateFileByJob(const std::string&, const std::wstring&,
                                                const std::wstring&, const std::wstring&) {
    return Unavailable(L"ICollaborationFileManager::UpdateFileByJob");
}

bool ICollaborationFileManager::UploadFilesByJob(const std::string&, const std::wstring&,
                                                 const std::vector<std::wstring>&) {
    return Unavailable(L"ICollaborationFileManager::UploadFilesByJob");
}

bool ICollaborationFileManager::UploadFilesWithDsByJob(const std::string&, const std::wstring&,
                                                       const std::vector<std::wstring>&,
                                                       const std::string&, int) {
    return Unavailable(L"ICollaborationFileManager::UploadFilesWithDsByJob");
}

bool ICollaborationFileManager::IsFileExistInProject(const std::string&, const std::wstring&,
                                                     const std::wstring&, std::wstring&) {
    return Unavailable(L"ICollaborationFileManager::IsFileExistInProject");
}

}  // namespace zel
