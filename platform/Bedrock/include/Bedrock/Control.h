#pragma once

// What a host or a test sets in Bedrock: where the local folders are, which event manager
// receives events (and what the built-in recorder saw), and the default remote path prefix.
// The library itself never calls these.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "Bedrock/BedrockExport.h"

namespace zel {

class IZelEventManager;

namespace bedrock {

enum class LocalFolder { Temp, FileCache, LocalDbCache, Templates, AppData };

// All five folders under one root: root/Temp, root/FileCache, root/LocalDb, root/Templates,
// root/AppData. Set it before the library's first use: the library keeps some paths it has
// read. An empty root goes back to the defaults (app data under the XDG data home, caches
// under the XDG cache home in "Tavlin", temp in a private folder of the system temp folder).
BEDROCK_API void SetLocalRoot(const std::wstring& root);
// One folder on its own; wins over the root. An empty path removes the override.
BEDROCK_API void SetLocalFolder(LocalFolder folder, const std::wstring& path);
// Clears the root and every override.
BEDROCK_API void ResetLocalFolders();

// The event manager that IZelEventManager::Get hands out; null makes Get give none.
BEDROCK_API void InstallEventManager(IZelEventManager* manager);
// Puts the built-in recorder back (the default).
BEDROCK_API void UseRecordingEventManager();

struct RecordedEvent {
    int kind = 0;
    std::string text;
};

// Events the built-in recorder received, oldest first (the most recent kMaxRecordedEvents).
BEDROCK_API std::vector<RecordedEvent> RecordedEvents();
BEDROCK_API void ClearRecordedEvents();
// Waits until the recorder holds at least `count` events; false on timeout.
BEDROCK_API bool WaitForRecordedEvents(size_t count, std::chrono::milliseconds timeout);
constexpr size_t kMaxRecordedEvents = 1024;

// The default remote path prefix of uploads (BaseConfigManager); empty by default.
BEDROCK_API void SetDefaultPathPrefix(const std::string& prefix);

}  // namespace bedrock
}  // namespace zel
