#pragma once

#include <string>
#include <vector>

#include "ZelSDKExport.h"

namespace zel {
namespace http {

// One dataset of a listed issue.
struct ZELSDK_API ZELHTTPIssueRelationDataset {
    bool isCurrent = false;  // "isCurrent" is the integer 1
    std::wstring datasetId;
    std::wstring datasetName;
    std::wstring teamId;
    std::wstring teamName;
    std::wstring displayVersion;
    int version = -1;
    bool deleted = false;

    ZELHTTPIssueRelationDataset();
    ZELHTTPIssueRelationDataset(const ZELHTTPIssueRelationDataset& other);
    ZELHTTPIssueRelationDataset(ZELHTTPIssueRelationDataset&& other) noexcept;
    ZELHTTPIssueRelationDataset& operator=(const ZELHTTPIssueRelationDataset& other);
    ZELHTTPIssueRelationDataset& operator=(ZELHTTPIssueRelationDataset&& other) noexcept;
    ~ZELHTTPIssueRelationDataset();
};

// One issue of an issue list.
struct ZELSDK_API ZELHTTPIssue {
    std::wstring camera;
    std::wstring creationTime;
    std::wstring datasetId;  // the current relation dataset's id when there is one
    std::wstring description;
    std::wstring elementId;
    std::wstring elementName;
    std::wstring file;
    int id = -1;
    std::wstring markCoordinate;
    std::wstring memo;  // the issue's state as text
    std::wstring teamId;
    std::wstring teamName;
    std::wstring title;
    std::wstring updateTime;
    std::wstring userId;
    std::wstring userName;
    std::wstring type;  // the issue's kind as text
    std::vector<ZELHTTPIssueRelationDataset> issueDatasets;

    ZELHTTPIssue();
    ZELHTTPIssue(const ZELHTTPIssue& other);
    ZELHTTPIssue(ZELHTTPIssue&& other) noexcept;
    ZELHTTPIssue& operator=(const ZELHTTPIssue& other);
    ZELHTTPIssue& operator=(ZELHTTPIssue&& other) noexcept;
    ~ZELHTTPIssue();
};

// The envelope of an issue list.
struct ZELSDK_API ZELHTTPQueryIssueAck {
    int code = -1;
    std::wstring msg;
    std::vector<ZELHTTPIssue> data;

    ZELHTTPQueryIssueAck();
    ZELHTTPQueryIssueAck(const ZELHTTPQueryIssueAck& other);
    ZELHTTPQueryIssueAck(ZELHTTPQueryIssueAck&& other) noexcept;
    ZELHTTPQueryIssueAck& operator=(const ZELHTTPQueryIssueAck& other);
    ZELHTTPQueryIssueAck& operator=(ZELHTTPQueryIssueAck&& other) noexcept;
    ~ZELHTTPQueryIssueAck();
};

}  // namespace http
}  // namespace zel
