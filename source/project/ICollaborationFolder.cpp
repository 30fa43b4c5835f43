/*
 * Defines the defaulted constructors, copy assignment and destructor of the folder interface,
 * which add no logic of their own.
 */
#include "ICollaborationFolder.h"

namespace zel {

ICollaborationFolder::ICollaborationFolder() = default;
ICollaborationFolder::ICollaborationFolder(const ICollaborationFolder&) = default;
ICollaborationFolder& ICollaborationFolder::operator=(const ICollaborationFolder&) = default;
ICollaborationFolder::~ICollaborationFolder() = default;

}  // namespace zel
