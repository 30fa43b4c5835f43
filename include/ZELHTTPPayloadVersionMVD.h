#pragma once

#include <memory>
#include <string>

namespace zel {
namespace http {

// One version of a dataset. Copies share the text behind refInfo.
struct ZELHTTPPayloadVersionMVD {
    int id = -1;
    int version = -1;
    std::string dataSetId;  // UTF-8
    std::wstring dataSetSourceFile;
    std::wstring displayVersion;
    std::wstring creationTime;
    std::wstring status;
    std::string verify;                    // UTF-8
    std::string verifyStatus;              // UTF-8
    std::string metaInfo;                  // UTF-8
    std::string viewingInfo;               // UTF-8
    std::string rawData;                   // UTF-8
    std::string rawDataFile;               // UTF-8
    std::string refInfoFile;               // UTF-8
    std::shared_ptr<std::string> refInfo;  // UTF-8; empty when the service sent none
    int suiteCount = -1;
};

// One entry of a version list fetched by version ids.
struct ZELHTTPDatasetBaseInfo {
    std::wstring dataSetId;
    int id = 0;
    int version = 0;
    std::wstring displayVersion;
    std::wstring status;
    int suiteCount = 0;
};

// One dataset bound to a file version.
struct ZELHTTPRelatedDatasetInfo {
    std::wstring datasetId;
    std::wstring datasetName;
    int datasetVersion = -1;  // -1 when the service sent none
    std::wstring displayVersion;
    bool mainDataset = false;  // true for the file's main dataset, false for a linked one
};

}  // namespace http
}  // namespace zel
