/*
 * Reads an issue-list answer in three levels: the envelope, the issues in its "data" array, and
 * the datasets related to each issue. The two inner levels are table-driven, with custom rules
 * where a member needs more than a type check. The issue table depends on its order, because the
 * relations can overwrite a dataset id read earlier from the issue itself.
 */
#include "datamodel/ZelPayloadProcessorIssue.h"
#include "zelcompat/StringT.h"

namespace zel {
namespace ZelPayloadProcessor {

namespace {

using http::ZELHTTPIssue;
using http::ZELHTTPIssueRelationDataset;

// The service marks the current dataset with the integer 1, not with a boolean.
constexpr int kCurrentMark = 1;

// The fallback -1 only has to differ from the mark. A JSON true is not an integer, so it falls
// back to -1 and reads as not current.
void ReadCurrentMark(const web::json::value* member, ZELHTTPIssueRelationDataset& relation) {
    relation.isCurrent = Int32Or(member, -1) == kCurrentMark;
}

const Member<ZELHTTPIssueRelationDataset> kRelationMembers[] = {
    {ZSTR("datasetId"), AsText<&ZELHTTPIssueRelationDataset::datasetId>},
    {ZSTR("datasetName"), AsText<&ZELHTTPIssueRelationDataset::datasetName>},
    {ZSTR("isCurrent"), ReadCurrentMark},
    {ZSTR("teamId"), AsText<&ZELHTTPIssueRelationDataset::teamId>},
    {ZSTR("teamName"), AsText<&ZELHTTPIssueRelationDataset::teamName>},
    {ZSTR("displayVersion"), AsText<&ZELHTTPIssueRelationDataset::displayVersion>},
    {ZSTR("version"), AsInt32<&ZELHTTPIssueRelationDataset::version>},
    {ZSTR("deleted"), AsBool<&ZELHTTPIssueRelationDataset::deleted>},
};

// The relations of an array replace the datasetId read before with that of the last current
// one; any other value leaves both.
void ReadIssueDatasets(const web::json::value* member, ZELHTTPIssue& issue) {
    // Returning early keeps the datasetId that the issue's own member supplied.
    if (member == nullptr || !member->is_array()) {
        return;
    }
    issue.issueDatasets.reserve(member->size());
    for (const auto& entry : member->as_array()) {
        // The reference points into the vector and is used only before the next element is
        // appended.
        auto& relation = issue.issueDatasets.emplace_back(
            RecordByMembers<ZELHTTPIssueRelationDataset>(entry, kRelationMembers));
        // With an issue datasetId of "a" and relations "b" (1), "c" (0) and "d" (1), the id goes
        // from "a" to "b" and ends as "d". A current relation without a datasetId makes it empty,
        // since the text is copied unchecked.
        if (relation.isCurrent) {
            issue.datasetId = relation.datasetId;
        }
    }
}

// In table order: the relations come after "datasetId", which they may replace.
const Member<ZELHTTPIssue> kIssueMembers[] = {
    {ZSTR("camera"), AsText<&ZELHTTPIssue::camera>},
    {ZSTR("creationTime"), AsText<&ZELHTTPIssue::creationTime>},
    {ZSTR("datasetId"), AsText<&ZELHTTPIssue::datasetId>},
    {ZSTR("description"), AsText<&ZELHTTPIssue::description>},
    {ZSTR("elementId"), AsText<&ZELHTTPIssue::elementId>},
    {ZSTR("elementName"), AsText<&ZELHTTPIssue::elementName>},
    {ZSTR("file"), AsText<&ZELHTTPIssue::file>},
    {ZSTR("markCoordinate"), AsText<&ZELHTTPIssue::markCoordinate>},
    {ZSTR("memo"), AsText<&ZELHTTPIssue::memo>},
    {ZSTR("teamId"), AsText<&ZELHTTPIssue::teamId>},
    {ZSTR("teamName"), AsText<&ZELHTTPIssue::teamName>},
    {ZSTR("title"), AsText<&ZELHTTPIssue::title>},
    {ZSTR("updateTime"), AsText<&ZELHTTPIssue::updateTime>},
    {ZSTR("userId"), AsText<&ZELHTTPIssue::userId>},
    {ZSTR("userName"), AsText<&ZELHTTPIssue::userName>},
    {ZSTR("type"), AsText<&ZELHTTPIssue::type>},
    {ZSTR("id"), AsInt32<&ZELHTTPIssue::id>},
    {ZSTR("issueDatasets"), ReadIssueDatasets},
};

ZELHTTPIssue ReadIssue(const web::json::value& element) {
    return RecordByMembers<ZELHTTPIssue>(element, kIssueMembers);
}

}  // namespace

bool CreateIssuesByJson(const web::json::value& body, http::ZELHTTPQueryIssueAck& ack) {
    if (!body.is_object()) {
        return false;
    }
    // Code and msg are stored before "data" is looked at, so an error answer without a list still
    // reports them and returns true. Callers have to test ack.code themselves.
    ack.code = GetIntegerField(body, ZSTR("code"));
    ack.msg = GetStringField(body, ZSTR("msg"));
    const auto* data = FindField(body, ZSTR("data"));
    if (data == nullptr || !data->is_array()) {
        return true;
    }
    // AppendArray only adds, so the clear is what makes this a replacement. It also means an empty
    // array empties the list, unlike ReplaceWithArray, which would keep the old issues.
    ack.data.clear();
    AppendArray(*data, ack.data, ReadIssue);
    return true;
}

}  // namespace ZelPayloadProcessor
}  // namespace zel
