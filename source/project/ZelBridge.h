#pragma once

#include <string>
#include <vector>

#include "Bedrock/ErrorCode.h"
#include "Bedrock/IZelBridge.h"
#include "DatasetMetaKey.h"

namespace zel {

// What the sibling libraries reach through IZelBridge: project data by modelling id and a few
// dataset-version calls. It keeps no data: each operation forwards to the project manager, a
// project or the web service layer, on the caller's thread. The library's one instance installs
// itself in IZelBridge::m_pBridge while the library is loaded.
class ZelBridge : public IZelBridge {
public:
    ZelBridge();
    ~ZelBridge() override;
    ZelBridge(const ZelBridge&) = delete;
    ZelBridge& operator=(const ZelBridge&) = delete;

    bool UpsertDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& value,
                           const std::wstring& versionId) override;
    std::wstring GetDatasetMeta(ErrorCode& err, DatasetMetaKey key,
                                const std::wstring& versionId) override;
    bool GetSpaceConfig(const std::wstring& modelingId, int version, std::wstring& config,
                        ErrorCode& err) override;
    // False when the version list could not be fetched; `versions` then holds an empty list.
    bool GetSpaceConfigAllVersions(const std::wstring& modelingId, std::vector<int>& versions,
                                   ErrorCode& err) override;
    bool GetAxisGridConfig(const std::wstring& modelingId, int version, std::string& config,
                           ErrorCode& err) override;
    // False when the version list could not be fetched; `versions` then holds an empty list.
    bool GetAxisGridAllVersions(const std::wstring& modelingId, std::vector<int>& versions,
                                ErrorCode& err) override;
    std::wstring GetProjectIdByModelingId(const std::string& modelingId, ErrorCode& err) override;
    bool CreateDatasetVersion(const std::string& datasetId, int version, bool publish,
                              const std::wstring& description, const std::wstring& metaInfo,
                              ErrorCode& err) override;
    bool MarkPublish(std::string modelingId, int version, const std::wstring& description,
                     ErrorCode& err) override;
    bool TriggerVistexTranslateWorker(const std::string& datasetId, int version,
                                      const std::wstring& toType, ErrorCode& err) override;
    std::wstring GetFamilyFileUrl(const std::wstring& projectId, const std::wstring& familyId,
                                  const std::wstring& familyVersion, ErrorCode& err) override;
};

}  // namespace zel
