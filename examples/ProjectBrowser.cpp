// A small host that takes one path through each part of the library: lists the user's projects
// and loads one, walks its folders, uploads a file as a background job and waits for it,
// downloads the file back through the file cache, and reads the file's issues and the project's
// messages.
//
//   ProjectBrowser ORIGIN [PROJECT_ID]
//
// ORIGIN is the service's origin (http://127.0.0.1:PORT); every service key lives under it
// (ORIGIN/project, ORIGIN/module, ...). Without PROJECT_ID the first listed project is loaded.
// The library's local folders and the job store live in a temporary folder, removed at the end.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Bedrock/Control.h"
#include "Bedrock/ErrorCode.h"
#include "Bedrock/Utils.h"
#include "ICollaborationFileManager.h"
#include "ICollaborationFolder.h"
#include "ICollaborationProject.h"
#include "ICollaborationProjectManager.h"
#include "IFileManager.h"
#include "IIssueManager.h"
#include "IMessageManager.h"
#include "ProjectModelTypes.h"
#include "ProjectStandardProperty.h"
#include "ZelCommon/Control.h"
#include "ZelJobManager/Control.h"

namespace {

namespace fs = std::filesystem;
using zel::ErrorCode;
using zel::ICollaborationFolder;
using zel::ICollaborationProject;
using ProjectList = std::vector<std::shared_ptr<ICollaborationProject>>;

const char* const kServiceKeys[] = {"project", "structure",     "module",
                                    "message", "authorization", "vxproxy"};
// This table and the ones below are indexed by the number the library returns, so the order of the
// names is part of their meaning: status 1 prints "Suspended". A new name has to go at the
// position of its value, not wherever it reads best.
const char* const kStatusNames[] = {"Ongoing", "Suspended", "Completed"};
const char* const kGridTypeNames[] = {"TYPE_ONE", "TYPE_TWO"};
const char* const kPropertyTypeNames[] = {"String",  "Integer", "Long", "Double",   "DateTime",
                                          "Boolean", "Code",    "Enum", "EnumValue"};
const char* const kFolderTypeNames[] = {"Other",        "Process",    "Published",
                                        "ProjectShare", "OtherFiles", "TeamRelated"};
const char* const kJobStateNames[] = {"waiting", "running", "finished", "failed"};
const char* const kIssueStatusNames[] = {"Open", "Closed", "Resolved"};
const char* const kIssueTypeNames[] = {"Comments", "CollisionDetection"};
const char* const kMessageTypeNames[] = {"SYSTEM", "BUSINESS"};
const char* const kMessageStatusNames[] = {"ALL", "READ", "UNREAD"};

// The file the upload job sends and the download brings back.
const wchar_t kUploadName[] = L"施工说明.txt";
// Must hold no NUL character: the file is written and later compared up to the first NUL, while
// the size printed for the upload comes from sizeof, which would count past it.
const char kUploadText[] = "滨江商务中心 施工说明\n一、本工程结构安全等级为二级。\n";
// Where the dataset keeps it, relative to the dataset.
const wchar_t kCacheSeed[] = L"文档/施工说明.txt";
// The upper limit on the wait for the queued job; when it runs out, UploadByJob reports the job as
// unfinished and the run ends.
constexpr auto kJobWait = std::chrono::seconds(60);

std::string Utf8(const std::wstring& text) {
    return zel::utils::toString(text);
}

// N is deduced from the table passed in, so the bounds check follows the table when names are
// added. With the three names of kStatusNames, 2 gives "Completed", while 3 and -1 give "unknown"
// instead of reading outside the array.
template <size_t N>
std::string NameOf(int value, const char* const (&names)[N]) {
    return value >= 0 && value < static_cast<int>(N) ? names[value] : "unknown";
}

// The result is the constant false, so a function returning bool can report and leave in one
// statement; callers with another return type ignore it and return their own empty value.
bool Fail(const char* what, const ErrorCode& err) {
    std::cerr << what << " failed: " << Utf8(err.GetErrorMessage()) << "\n";
    return false;
}

void Heading(const char* title) {
    std::cout << "\n== " << title << "\n";
}

// A private folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "ProjectBrowser.XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
        // writable buffer. On failure path_ stays empty, and main tests for that before using the
        // folder.
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload taking an error_code reports a failed removal there instead of throwing,
        // since an exception leaving a destructor would end the program.
        fs::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it. Declaring these also suppresses the implicit moves, so one object owns the folder
    // for its whole life.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

bool PointAt(const std::string& origin) {
    // Stops at the first key that is refused; the keys before it stay set, which does no harm here
    // because main then exits.
    for (const char* key : kServiceKeys) {
        if (!zel::config::SetServiceUrl(zel::utils::toWstring(key),
                                        zel::utils::toWstring(origin + "/" + key))) {
            std::cerr << "not a usable service origin: " << origin << "\n";
            return false;
        }
    }
    return true;
}

// ----- Projects --------------------------------------------------------------------------------

std::shared_ptr<ICollaborationProject> LoadProject(const std::wstring& wanted) {
    Heading("projects");
    ErrorCode err;
    const ProjectList projects = zel::ICollaborationProjectManager::Get()->GetAllProjects(err);
    // An empty list without an error is not a failure at this point: a wanted id can still be
    // loaded.
    if (err.HasError()) {
        Fail("listing the projects", err);
        return nullptr;
    }
    std::cout << projects.size() << " projects\n";
    for (const auto& listed : projects) {
        std::cout << "  " << Utf8(listed->GetId()) << "  " << Utf8(listed->GetName()) << "  ["
                  << NameOf(listed->GetStatus(), kStatusNames) << "]\n";
    }
    // A wanted id is taken as given, without checking that it is among the listed projects; Load
    // decides whether it exists. Without one the first listed project is used, and with an empty
    // list the id stays empty and is caught below.
    const std::wstring id = !wanted.empty()    ? wanted
                            : projects.empty() ? std::wstring()
                                               : projects.front()->GetId();
    if (id.empty()) {
        std::cerr << "no project to load\n";
        return nullptr;
    }
    auto project = ICollaborationProject::Load(id, err);
    if (!project) {
        Fail("loading the project", err);
    }
    return project;
}

bool PrintProject(ICollaborationProject& project) {
    Heading("loaded project");
    std::vector<zel::ProjectStandardProperty> properties;
    ErrorCode err;
    // Read before anything else is printed, so a failure leaves only the heading and not half a
    // description.
    if (!project.GetProjectStandardProperties(properties, err)) {
        return Fail("reading the standard properties", err);
    }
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
    return true;
}

// ----- Folders ---------------------------------------------------------------------------------

void PrintFolder(const ICollaborationFolder& folder, int depth) {
    // Two more spaces per level: a top folder is indented by 2 and its files by 6, a folder at
    // depth 1 by 4 and its files by 8.
    std::cout << std::string(2 * depth + 2, ' ') << Utf8(folder.GetName()) << "  ("
              << Utf8(folder.GetId()) << ", " << NameOf(folder.GetFolderType(), kFolderTypeNames)
              << ")\n";
    for (const auto& file : folder.GetFiles()) {
        std::cout << std::string(2 * depth + 6, ' ') << "- " << Utf8(file.name) << "  (" << file.id
                  << ")\n";
    }
    for (const ICollaborationFolder* child : folder.GetChildFolders()) {
        PrintFolder(*child, depth + 1);
    }
}

// The first published folder in depth-first order, else the first folder.
ICollaborationFolder* PickFolder(const std::vector<ICollaborationFolder*>& folders) {
    // A folder is tested before its subfolders, and its whole subtree before the next sibling. If
    // A is unpublished but holds a published B, B wins over a published sibling that comes after
    // A.
    for (ICollaborationFolder* folder : folders) {
        if (folder->GetFolderType() == static_cast<int>(zel::FolderType::Published)) {
            return folder;
        }
        if (ICollaborationFolder* found = PickFolder(folder->GetSubFolders())) {
            return found;
        }
    }
    // Null has to mean "nothing published in this list or below it": the recursive call relies on
    // it to go on to the next sibling. The fallback to the first folder is therefore made once, in
    // WalkFolders.
    return nullptr;
}

// Prints the folder tree; the id of the folder the upload goes to, empty on failure.
std::wstring WalkFolders(ICollaborationProject& project) {
    Heading("folders");
    ErrorCode err;
    const std::vector<ICollaborationFolder*> tops = project.GetFolders(err);
    if (err.HasError()) {
        Fail("reading the folders", err);
        return {};
    }
    for (const ICollaborationFolder* top : tops) {
        PrintFolder(*top, 0);
    }
    ICollaborationFolder* target = PickFolder(tops);
    // Reached with a null target only when no folder in the whole tree is published.
    if (target == nullptr && !tops.empty()) {
        target = tops.front();
    }
    if (target == nullptr) {
        std::cerr << "the project has no folder to upload to\n";
        return {};
    }
    return target->GetId();
}

// ----- Upload job ------------------------------------------------------------------------------

struct JobOutcome {
    // Guards both fields below: the listener writes them while a job ends, and UploadByJob reads
    // them afterwards.
    std::mutex mutex;
    // Empty until the listener has run, which keeps "never reported" apart from every real state.
    std::optional<zel::JobState> state;
    std::wstring error;
};

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Small writes may still sit in the stream's buffer, so the flush comes before the test;
    // otherwise a full disk could go unnoticed. A file that did not open also ends up false here.
    return static_cast<bool>(out.flush());
}

// A file that cannot be opened reads as an empty string, which DownloadBack then reports as
// different from the upload.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool UploadByJob(const std::string& projectId, const std::wstring& folderId, const fs::path& work) {
    Heading("upload job");
    const fs::path local = work / "upload.txt";
    if (!WriteFile(local, kUploadText)) {
        std::cerr << "cannot write " << local << "\n";
        return false;
    }
    const zel::jobs::StartResult started =
        zel::jobs::Start({zel::utils::toWstring((work / "jobs").string()), 1, false});
    if (!started.ok) {
        std::cerr << "the job manager did not start: " << Utf8(started.error) << "\n";
        return false;
    }
    // Shared with the listener, which captures its own reference, so a call that comes late still
    // writes to a live object and not to a dead stack frame.
    auto outcome = std::make_shared<JobOutcome>();
    // Set before the job is queued, or a job that finishes quickly could end unseen. The job id is
    // ignored because just one job is queued here; with several, the last to finish would
    // overwrite the others' outcome.
    zel::jobs::SetJobFinishedListener(
        [outcome](const std::string&, zel::JobState state, const ErrorCode& error) {
            std::lock_guard<std::mutex> lock(outcome->mutex);
            outcome->state = state;
            outcome->error = error.GetErrorMessage();
        });
    const bool queued = zel::ICollaborationFileManager::UploadFileByJob(
        projectId, folderId, zel::utils::toWstring(local.string()), kUploadName);
    // sizeof counts the terminating NUL of the literal, which is not written to the file, hence
    // the minus one.
    std::cout << "queued " << Utf8(kUploadName) << " (" << sizeof(kUploadText) - 1
              << " bytes) for folder " << Utf8(folderId) << ": " << (queued ? "yes" : "no") << "\n";
    // A refused upload skips the wait and leaves idle false, yet still passes through the clean-up
    // below, so the listener is cleared and the manager stopped on both paths.
    const bool idle = queued && zel::jobs::WaitUntilIdle(kJobWait);
    zel::jobs::SetJobFinishedListener({});
    zel::jobs::Stop(true);
    std::lock_guard<std::mutex> lock(outcome->mutex);
    // Covers three cases: the upload was not queued, the wait ran out, or the manager went idle
    // without the listener having been called.
    if (!idle || !outcome->state) {
        std::cerr << "the upload job did not finish\n";
        return false;
    }
    std::cout << "job " << NameOf(*outcome->state, kJobStateNames) << "\n";
    if (*outcome->state != zel::JobStateFinished) {
        std::cerr << "the upload job failed: " << Utf8(outcome->error) << "\n";
        return false;
    }
    return true;
}

// ----- Download --------------------------------------------------------------------------------

// Finds the uploaded file's dataset in the folder and fetches the file into the file cache;
// the dataset id, empty on failure.
std::string DownloadBack(const std::string& projectId, const std::wstring& folderId) {
    Heading("download");
    std::wstring datasetId;
    // Looks for the name given to UploadFileByJob, not for the local upload.txt, and receives the
    // dataset id through the last argument.
    if (!zel::ICollaborationFileManager::IsFileExistInProject(projectId, folderId, kUploadName,
                                                              datasetId)) {
        std::cerr << "the folder holds no dataset " << Utf8(kUploadName) << "\n";
        return {};
    }
    const std::string dataset = Utf8(datasetId);
    ErrorCode err;
    const std::wstring cached =
        zel::IFileManager::DownloadFile(dataset, std::wstring(kCacheSeed) + L"?f=", err);
    // The empty path is the sign of failure here; err only supplies the message.
    if (cached.empty()) {
        Fail("downloading the file", err);
        return {};
    }
    const std::string bytes = ReadFile(Utf8(cached));
    std::cout << "dataset " << dataset << " -> " << Utf8(cached) << "\n"
              << bytes.size() << " bytes, "
              << (bytes == kUploadText ? "same as uploaded" : "DIFFERENT from the upload") << "\n"
              << "first line: " << bytes.substr(0, bytes.find('\n')) << "\n";
    // The id is handed on only when the bytes match, so a download that succeeds with other
    // content still ends the run as a failure.
    return bytes == kUploadText ? dataset : std::string();
}

// ----- Issues and messages ---------------------------------------------------------------------

bool ReadIssues(const std::string& datasetId) {
    Heading("issues");
    std::vector<std::shared_ptr<zel::IIssue>> issues;
    ErrorCode err;
    // A dataset without issues is a success: it prints a count of 0 and returns true.
    if (!zel::IIssueManager::Get()->GetIssueListByDatasetId(datasetId, issues, err)) {
        return Fail("reading the issues", err);
    }
    std::cout << issues.size() << " issues on " << datasetId << "\n";
    for (const auto& issue : issues) {
        std::cout << "  #" << issue->GetId() << " " << Utf8(issue->GetTitle()) << "  ["
                  << NameOf(static_cast<int>(issue->GetType()), kIssueTypeNames) << ", "
                  << NameOf(static_cast<int>(issue->GetStatus()), kIssueStatusNames) << "]  "
                  << Utf8(issue->GetUserName()) << ": " << Utf8(issue->GetDescription()) << "\n";
    }
    return true;
}

bool ReadMessages(const std::wstring& projectId) {
    Heading("messages");
    zel::MessagesByType messages;
    ErrorCode err;
    if (!zel::IMessageManager::Get()->GetMessagesInProject(zel::EMessageStatus::ALL, projectId,
                                                           messages, err)) {
        return Fail("reading the messages", err);
    }
    // Messages come grouped by type, and a type that is absent from the map prints nothing, not
    // even a zero count.
    for (const auto& [type, list] : messages) {
        std::cout << NameOf(static_cast<int>(type), kMessageTypeNames) << " (" << list.size()
                  << "):\n";
        for (const auto& message : list) {
            std::cout << "  #" << message->GetMessageId() << " " << Utf8(message->GetTitle())
                      << "  ["
                      << NameOf(static_cast<int>(message->GetMessageStatus()), kMessageStatusNames)
                      << "]  " << Utf8(message->GetContent()) << "\n";
        }
    }
    return true;
}

// Each step needs what the one before it produced: the project gives the folder, the folder takes
// the upload, and the uploaded file gives the dataset whose issues are read. The first failure
// ends the run, and the failing step has already printed the reason.
bool Run(const std::wstring& wantedProject, const fs::path& work) {
    const auto project = LoadProject(wantedProject);
    if (!project || !PrintProject(*project)) {
        return false;
    }
    const std::string projectId = Utf8(project->GetId());
    const std::wstring folderId = WalkFolders(*project);
    if (folderId.empty() || !UploadByJob(projectId, folderId, work)) {
        return false;
    }
    const std::string datasetId = DownloadBack(projectId, folderId);
    // The && chain keeps the order and stops early: messages are read only after the issues were
    // read successfully.
    return !datasetId.empty() && ReadIssues(datasetId) && ReadMessages(project->GetId());
}

}  // namespace

// Exit code 0 means every step succeeded, 1 that a step or the temporary folder failed, and 2 that
// the arguments or the origin were unusable.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: " << argv[0] << " ORIGIN [PROJECT_ID]\n";
        return 2;
    }
    // Lives until main returns, so it outlasts everything Run does in it. Leaving by return
    // matters: std::exit would skip the destructor and leave the folder behind.
    const TempFolder work;
    if (work.Path().empty()) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    // Before the library's first use: it keeps some of the paths it reads.
    zel::bedrock::SetLocalRoot(zel::utils::toWstring((work.Path() / "root").string()));
    if (!PointAt(argv[1])) {
        return 2;
    }
    // An empty PROJECT_ID argument acts like a missing one, since LoadProject tests only for an
    // empty string.
    const std::wstring wanted = argc == 3 ? zel::utils::toWstring(argv[2]) : std::wstring();
    return Run(wanted, work.Path()) ? 0 : 1;
}
