#include "IIssueManager.h"

#include "collaboration/IssueManager.h"

namespace zel {

// The interface holds no data: its special members only set up or end the interface part.
IIssueManager::IIssueManager() = default;
IIssueManager::IIssueManager(const IIssueManager&) = default;
IIssueManager& IIssueManager::operator=(const IIssueManager&) = default;
IIssueManager::~IIssueManager() = default;

IIssueManager* IIssueManager::Get() {
    static IssueManager manager;
    return &manager;
}

}  // namespace zel
