#pragma once

// Where the library's file cache puts a dataset's files, and the rules a path text from the
// service or the caller must keep before it is joined below the cache: nothing it names may land
// outside the dataset's own folder.

#include <string>

namespace zel::transfer {

// A dataset id usable as one folder name: not empty, not "." or "..", without a separator, ':'
// or a control character.
bool IsSafeDatasetId(const std::string& datasetId);

// A relative path of "/"-separated segments, each one usable as a folder or file name as above:
// no leading separator, no empty, "." or ".." segment.
bool IsSafeRelativePath(const std::wstring& path);

// The dataset's folder in the file cache: the cache folder joined with the dataset id.
std::wstring DatasetCacheFolder(const std::string& datasetId);

// Whether `path` lies strictly inside `folder`, both taken lexically (no link is followed).
bool LiesInside(const std::wstring& path, const std::wstring& folder);

}  // namespace zel::transfer
