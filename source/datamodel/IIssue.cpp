#include "IIssue.h"

namespace zel {

// The interface holds no data: its special members only set up or end the interface part.
IIssue::IIssue() = default;
IIssue::IIssue(const IIssue&) = default;
IIssue& IIssue::operator=(const IIssue&) = default;
IIssue::~IIssue() = default;

}  // namespace zel
