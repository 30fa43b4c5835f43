/*
 * Defines the font interface's defaulted special members, which contain no custom logic.
 */
#include "IProjectFont.h"

namespace zel {

IProjectFont::IProjectFont() = default;
IProjectFont::IProjectFont(const IProjectFont&) = default;
IProjectFont::~IProjectFont() = default;
IProjectFont& IProjectFont::operator=(const IProjectFont&) = default;

}  // namespace zel
