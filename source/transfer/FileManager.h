#pragma once

// The object IFileManager::Get hands out. It holds nothing: every operation of the file
// manager is a static function of IFileManager.

#include "IFileManager.h"

namespace zel {

class FileManager : public IFileManager {
public:
    FileManager();
    FileManager(const FileManager& other);
    FileManager& operator=(const FileManager& other);
    ~FileManager() override;
};

}  // namespace zel
