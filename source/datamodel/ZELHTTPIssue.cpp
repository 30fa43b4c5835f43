/*
 * Defines the special members of three issue types of the http namespace. All are defaulted, so
 * they work member by member and no value is checked or converted here.
 */
#include "ZELHTTPIssue.h"

namespace zel {
namespace http {

ZELHTTPIssueRelationDataset::ZELHTTPIssueRelationDataset() = default;
ZELHTTPIssueRelationDataset::ZELHTTPIssueRelationDataset(const ZELHTTPIssueRelationDataset& other) =
    default;
// Declared explicitly because the declared destructor would otherwise suppress it, and a move
// would fall back to the copy.
ZELHTTPIssueRelationDataset::ZELHTTPIssueRelationDataset(
    ZELHTTPIssueRelationDataset&& other) noexcept = default;
ZELHTTPIssueRelationDataset& ZELHTTPIssueRelationDataset::operator=(
    const ZELHTTPIssueRelationDataset& other) = default;
ZELHTTPIssueRelationDataset& ZELHTTPIssueRelationDataset::operator=(
    ZELHTTPIssueRelationDataset&& other) noexcept = default;
ZELHTTPIssueRelationDataset::~ZELHTTPIssueRelationDataset() = default;

// User-provided, so built-in fields start with a known value only where the class gives them an
// initialiser.
ZELHTTPIssue::ZELHTTPIssue() = default;
ZELHTTPIssue::ZELHTTPIssue(const ZELHTTPIssue& other) = default;
ZELHTTPIssue::ZELHTTPIssue(ZELHTTPIssue&& other) noexcept = default;
ZELHTTPIssue& ZELHTTPIssue::operator=(const ZELHTTPIssue& other) = default;
ZELHTTPIssue& ZELHTTPIssue::operator=(ZELHTTPIssue&& other) noexcept = default;
ZELHTTPIssue::~ZELHTTPIssue() = default;

ZELHTTPQueryIssueAck::ZELHTTPQueryIssueAck() = default;
ZELHTTPQueryIssueAck::ZELHTTPQueryIssueAck(const ZELHTTPQueryIssueAck& other) = default;
// A member that holds a vector hands over its buffer here, so no element is copied.
ZELHTTPQueryIssueAck::ZELHTTPQueryIssueAck(ZELHTTPQueryIssueAck&& other) noexcept = default;
ZELHTTPQueryIssueAck& ZELHTTPQueryIssueAck::operator=(const ZELHTTPQueryIssueAck& other) = default;
ZELHTTPQueryIssueAck& ZELHTTPQueryIssueAck::operator=(ZELHTTPQueryIssueAck&& other) noexcept =
    default;
ZELHTTPQueryIssueAck::~ZELHTTPQueryIssueAck() = default;

}  // namespace http
}  // namespace zel
