/*
 * Keeps the data of one project font and fetches its download URL on demand. The getters return
 * copies of what the constructor was given, while GetFontDownloadUri sends a request on each call,
 * since the URL is not kept. The font's id and its project's id together name the font to the
 * service.
 */
#include "project/ProjectFont.h"

#include "ZelLogging/ILogManager.h"
#include "webservice/NetworkCommon.h"
#include "webservice/NetworkSpecialties.h"

namespace zel {

ProjectFont::ProjectFont(const std::wstring& id, const std::wstring& name,
                         const std::wstring& projectId, const std::wstring& fileType,
                         const std::wstring& fontFrom, const std::wstring& createTime,
                         const std::wstring& uploader, const int64_t& resourceBytes)
    : m_id(id),
      m_name(name),
      m_projectId(projectId),
      m_fileType(fileType),
      m_fontFrom(fontFrom),
      m_createTime(createTime),
      m_uploader(uploader),
      m_resourceBytes(resourceBytes) {}

ProjectFont::~ProjectFont() = default;

std::wstring ProjectFont::GetId() {
    return m_id;
}

std::wstring ProjectFont::GetName() {
    return m_name;
}

// Not framed: the retry wrapper catches what an attempt throws. The URL is signed, so only the
// success is logged.
std::wstring ProjectFont::GetFontDownloadUri(ErrorCode& err) {
    // Both ids go into the request, so if either is empty no request is made and the caller gets
    // an empty URL, with err left as it was.
    if (m_id.empty() || m_projectId.empty()) {
        return {};
    }
    std::wstring url;
    if (!http::SendNormalRequestWithRetry(&ZelWebService::GetProjectFontDownloadUri, false, err,
                                          m_id, m_projectId, url)) {
        return {};
    }
    ILogManager::Get()->Info(L"[ZELSDK]ProjectFont::GetFontDownloadUri success");
    return url;
}

// Drops the error, so an empty string is the only sign of failure.
std::wstring ProjectFont::GetFontDownloadUri() {
    ErrorCode err;
    return GetFontDownloadUri(err);
}

std::wstring ProjectFont::GetProjectId() {
    return m_projectId;
}

std::wstring ProjectFont::GetFileType() {
    return m_fileType;
}

std::wstring ProjectFont::GetFontFrom() {
    return m_fontFrom;
}

std::wstring ProjectFont::GetCreateTime() {
    return m_createTime;
}

std::wstring ProjectFont::GetUploader() {
    return m_uploader;
}

int64_t ProjectFont::GetResourceBytes() {
    return m_resourceBytes;
}

}  // namespace zel
