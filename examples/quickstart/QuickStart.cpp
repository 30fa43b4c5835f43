// The README's quick start: point the library at a service, sign in, load a project, walk its
// folders, upload a file and download it back. usage: QuickStart ORIGIN (http://127.0.0.1:PORT)
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Bedrock/Control.h"
#include "Bedrock/Utils.h"
#include "ICollaborationFileManager.h"
#include "ICollaborationFolder.h"
#include "ICollaborationProject.h"
#include "IFileManager.h"
#include "ZelAuth/Control.h"
#include "ZelCommon/Control.h"
#include "ZelJobManager/Control.h"

using namespace zel;
using utils::toString;

// Runs one round trip against the service and reports the outcome as the exit code. Service
// addresses, local root and sign-in are set before the first request. The loaded project supplies
// the folders, and the first folder receives a small text file through a stored job. Once the jobs
// are idle, the dataset looked up by file name is downloaded and printed.
int main(int argc, char** argv) {
    const std::wstring origin = utils::toWstring(argc > 1 ? argv[1] : "http://127.0.0.1:8080");
    for (const wchar_t* key : {L"project", L"structure", L"module", L"message", L"authorization"})
        config::SetServiceUrl(key, origin + L"/" + key);
    const auto work = std::filesystem::temp_directory_path() / "zel-quickstart";
    bedrock::SetLocalRoot(work.wstring());
    auth::SignIn(L"session-1", L"account-1", L"token-1", L"Quick Start");
    ErrorCode err;
    auto project = ICollaborationProject::Load(L"3f2a9c1e-5b7d-4e21-9a0c-1d2e3f405061", err);
    const auto folders = project ? project->GetFolders(err) : std::vector<ICollaborationFolder*>();
    // A failed load also lands here, because a null project yields an empty list; folders[0] below
    // relies on this exit.
    if (folders.empty())
        return std::cerr << toString(err.GetErrorMessage()) << "\n", 1;
    for (ICollaborationFolder* folder : folders)
        std::cout << toString(folder->GetName()) << " (" << folder->GetSubFolders().size() << ")\n";
    const std::string projectId = toString(project->GetId());
    std::wstring folderId = folders[0]->GetId(), name = L"施工说明.txt", dataset;
    jobs::Start({(work / "jobs").wstring(), 1, false});  // uploads run as stored jobs
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // upload is requested.
    std::ofstream(work / "notes.txt") << "一、本工程结构安全等级为二级。\n";
    ICollaborationFileManager::UploadFileByJob(projectId, folderId, (work / "notes.txt").wstring(),
                                               name);
    // The lookup below needs the upload finished, hence the wait of up to 60 seconds.
    jobs::WaitUntilIdle(std::chrono::seconds(60)), jobs::Stop();
    ICollaborationFileManager::IsFileExistInProject(projectId, folderId, name, dataset);
    auto copy = IFileManager::DownloadFile(toString(dataset), L"文档/" + name + L"?f=", err);
    std::cout << "downloaded " << std::ifstream(toString(copy)).rdbuf();
    return copy.empty() ? 1 : 0;
}
