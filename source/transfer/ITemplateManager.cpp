#include "ITemplateManager.h"

#include "transfer/TemplateManager.h"

namespace zel {

// The interface holds no data: its special members only set up or end the interface part.
ITemplateManager::ITemplateManager() = default;
ITemplateManager::ITemplateManager(const ITemplateManager&) = default;
ITemplateManager& ITemplateManager::operator=(const ITemplateManager&) = default;
ITemplateManager::~ITemplateManager() = default;

ITemplateManager* ITemplateManager::Get() {
    return TemplateManager::Instance();
}

}  // namespace zel
