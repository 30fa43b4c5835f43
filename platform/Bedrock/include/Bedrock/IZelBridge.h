#pragma once

// The way sibling libraries reach the library's project services. The library installs its one
// implementation in m_pBridge while it is loaded and clears it when unloaded.

#include <string>
#include <vector>

#include "Bedrock/BedrockExport.h"
#include "Bedrock/ErrorCode.h"

namespace zel {

// Keys of a dataset version's meta entries; the library's public headers define the
// enumerators.
enum DatasetMetaKey : int;

class BEDROCK_API IZelBridge {
public:
    IZelBridge();
    virtual ~IZelBridge();

    virtual bool UpsertDatasetMeta(ErrorCode& err, DatasetMetaKey key, const std::wstring& value,
                                   const std::wstring& versionId) = 0;
    virtual std::wstring GetDatasetMeta(ErrorCode& err, DatasetMetaKey key,
                                        const std::wstring& versionId) = 0;
    virtual bool GetSpaceConfig(const std::wstring& modelingId, int version, std::wstring& config,
                                ErrorCode& err) = 0;
    virtual bool GetSpaceConfigAllVersions(const std::wstring& modelingId,
                                           std::vector<int>& versions, ErrorCode& err) = 0;
    virtual bool GetAxisGridConfig(const std::wstring& modelingId, int version, std::string& config,
                                   ErrorCode& err) = 0;
    virtual bool GetAxisGridAllVersions(const std::wstring& modelingId, std::vector<int>& versions,
                                        ErrorCode& err) = 0;
    virtual std::wstring GetProjectIdByModelingId(const std::string& modelingId,
                                                  ErrorCode& err) = 0;
    virtual bool CreateDatasetVersion(const std::string& datasetId, int version, bool publish,
                                      const std::wstring& description, const std::wstring& metaInfo,
                                      ErrorCode& err) = 0;
    virtual bool MarkPublish(std::string modelingId, int version, const std::wstring& description,
                             ErrorCode& err) = 0;
    virtual bool TriggerVistexTranslateWorker(const std::string& datasetId, int version,
                                              const std::wstring& toType, ErrorCode& err) = 0;
    virtual std::wstring GetFamilyFileUrl(const std::wstring& projectId,
                                          const std::wstring& familyId,
                                          const std::wstring& familyVersion, ErrorCode& err) = 0;

    // The installed bridge, or null while none is installed.
    static IZelBridge* GetBridge();

protected:
    static IZelBridge* m_pBridge;
};

}  // namespace zel
