/*
 * Defines the special members of FileUrlInfo; copies and moves treat each member by that member's
 * own rules.
 */
#include "FileUrlInfo.h"

namespace zel {
namespace http {

FileUrlInfo::FileUrlInfo() = default;
FileUrlInfo::FileUrlInfo(const FileUrlInfo& other) = default;
FileUrlInfo::FileUrlInfo(FileUrlInfo&& other) noexcept = default;
FileUrlInfo& FileUrlInfo::operator=(const FileUrlInfo& other) = default;
FileUrlInfo& FileUrlInfo::operator=(FileUrlInfo&& other) noexcept = default;
FileUrlInfo::~FileUrlInfo() = default;

}  // namespace http
}  // namespace zel
