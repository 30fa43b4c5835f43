/*
 * Gives each job a file of its own, in a folder named by a new uuid, so that files of the same
 * name in one project do not overwrite each other. The names are checked before anything is
 * created on disk. RemoveJobCopy undoes the last two steps and leaves the project folder, which
 * other jobs share.
 */
#include "transfer/FileJob/JobFileCopy.h"

#include "Bedrock/FilePath.h"
#include "Bedrock/FileUtils.h"
#include "Bedrock/Guid.h"
#include "Bedrock/Utils.h"
#include "webservice/ApiImplementationGuard.h"

namespace zel {
namespace {

// Texts that name no file or climb out of their folder.
bool IsPlainComponent(const std::wstring& text) {
    return !text.empty() && text != L"." && text != L".." &&
           text.find_first_of(L"/\\") == std::wstring::npos &&
           text.find(L'\0') == std::wstring::npos;
}

// The caller's name may carry folders (either separator); the copy takes its last part only.
std::wstring LastComponent(const std::wstring& name) {
    // docs\a/b.txt gives b.txt; docs/ gives an empty text, which the plain-name check then
    // refuses.
    const size_t separator = name.find_last_of(L"/\\");
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

void LogCopyFailure(const std::wstring& message) {
    detail::LogAtSite(ZEL_API_SITE("zel::CopyFileToTempPath"), message);
}

bool EnsureFolder(const std::wstring& folder) {
    // An existing folder is fine here, as the project's earlier jobs share it.
    if (utils::hasDirectory(folder) || utils::createDirectory(folder)) {
        return true;
    }
    LogCopyFailure(L"创建文件路径失败");
    return false;
}

}  // namespace

bool CopyFileToTempPath(std::wstring& destination, const std::string& projectId,
                        const std::wstring& source, const std::wstring& name) {
    const std::wstring project = utils::toWstring(projectId);
    const std::wstring fileName =
        LastComponent(name.empty() ? FilePath(source).GetFileName() : name);
    // Both texts become path components below the cache folder, so a separator or a .. would move
    // the copy elsewhere.
    if (!IsPlainComponent(project) || !IsPlainComponent(fileName)) {
        LogCopyFailure(L"refused: the project id or the file name is not a plain name");
        return false;
    }
    const std::wstring projectFolder = FilePath::Combine(utils::getLocalDbCachePath(), project);
    if (!EnsureFolder(projectFolder)) {
        return false;
    }
    const std::wstring jobFolder =
        FilePath::Combine(projectFolder, utils::toWstring(uuid::newUUIDV4()));
    if (!utils::createDirectory(jobFolder)) {
        LogCopyFailure(L"创建文件路径失败");
        return false;
    }
    // Set before the copy is tried, so a failed copy leaves the caller with a path that must not
    // be used.
    destination = FilePath::Combine(jobFolder, fileName);
    if (utils::copyFile(source, destination)) {
        return true;
    }
    // Takes back the job folder made above; it goes only if the failed copy left nothing in it.
    utils::removeEmptyDirectory(jobFolder);
    return false;
}

void RemoveJobCopy(const std::wstring& copy) {
    // The file goes first, because only an empty folder can be removed afterwards.
    utils::removeFile(copy);
    utils::removeEmptyDirectory(FilePath::GetDirectoryName(copy));
}

}  // namespace zel
