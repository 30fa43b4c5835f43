#include "datamodel/ZelPayloadProcessor.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using http::ZELHTTPIssue;
using http::ZELHTTPIssueRelationDataset;

// Text members of an issue, in the order they are read; "id" and the datasets come apart.
const TextMember<ZELHTTPIssue> kIssueTexts[] = {
    {_XPLATSTR("camera"), &ZELHTTPIssue::camera},
    {_XPLATSTR("creationTime"), &ZELHTTPIssue::creationTime},
    {_XPLATSTR("datasetId"), &ZELHTTPIssue::datasetId},
    {_XPLATSTR("description"), &ZELHTTPIssue::description},
    {_XPLATSTR("elementId"), &ZELHTTPIssue::elementId},
    {_XPLATSTR("elementName"), &ZELHTTPIssue::elementName},
    {_XPLATSTR("file"), &ZELHTTPIssue::file},
    {_XPLATSTR("markCoordinate"), &ZELHTTPIssue::markCoordinate},
    {_XPLATSTR("memo"), &ZELHTTPIssue::memo},
    {_XPLATSTR("teamId"), &ZELHTTPIssue::teamId},
    {_XPLATSTR("teamName"), &ZELHTTPIssue::teamName},
    {_XPLATSTR("title"), &ZELHTTPIssue::title},
    {_XPLATSTR("updateTime"), &ZELHTTPIssue::updateTime},
    {_XPLATSTR("userId"), &ZELHTTPIssue::userId},
    {_XPLATSTR("userName"), &ZELHTTPIssue::userName},
    {_XPLATSTR("type"), &ZELHTTPIssue::type},
};

const TextMember<ZELHTTPIssueRelationDataset> kRelationTexts[] = {
    {_XPLATSTR("teamId"), &ZELHTTPIssueRelationDataset::teamId},
    {_XPLATSTR("teamName"), &ZELHTTPIssueRelationDataset::teamName},
    {_XPLATSTR("displayVersion"), &ZELHTTPIssueRelationDataset::displayVersion},
};

// The service marks the current dataset with the integer 1, not with a boolean.
constexpr int kCurrentMark = 1;

ZELHTTPIssueRelationDataset ReadRelationDataset(const web::json::value& entry) {
    ZELHTTPIssueRelationDataset relation;
    relation.datasetId = GetStringField(entry, _XPLATSTR("datasetId"));
    relation.datasetName = GetStringField(entry, _XPLATSTR("datasetName"));
    relation.isCurrent = GetIntegerField(entry, _XPLATSTR("isCurrent")) == kCurrentMark;
    ReadTextMembers(entry, kRelationTexts, relation);
    relation.version = GetIntegerField(entry, _XPLATSTR("version"));
    relation.deleted = GetBoolField(entry, _XPLATSTR("deleted"));
    return relation;
}

ZELHTTPIssue ReadIssue(const web::json::value& element) {
    ZELHTTPIssue issue;
    ReadTextMembers(element, kIssueTexts, issue);
    issue.id = GetIntegerField(element, _XPLATSTR("id"));
    const auto* datasets = FindField(element, _XPLATSTR("issueDatasets"));
    if (datasets == nullptr || !datasets->is_array()) {
        return issue;
    }
    issue.issueDatasets.reserve(datasets->size());
    for (const auto& entry : datasets->as_array()) {
        auto relation = ReadRelationDataset(entry);
        if (relation.isCurrent) {
            issue.datasetId = relation.datasetId;
        }
        issue.issueDatasets.push_back(std::move(relation));
    }
    return issue;
}

}  // namespace

bool CreateIssuesByJson(const web::json::value& body, http::ZELHTTPQueryIssueAck& ack) {
    if (!body.is_object()) {
        return false;
    }
    ack.code = GetIntegerField(body, _XPLATSTR("code"));
    ack.msg = GetStringField(body, _XPLATSTR("msg"));
    const auto* data = FindField(body, _XPLATSTR("data"));
    if (data == nullptr || !data->is_array()) {
        return true;
    }
    ack.data.clear();
    AppendArray(*data, ack.data, ReadIssue);
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
