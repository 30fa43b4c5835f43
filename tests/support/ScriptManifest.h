#pragma once

// Loads a folder of sample answers into a scripted service. The folder holds "manifest.json"
// and the body files it names:
//
//   {
//     "routes": [
//       {
//         "method": "GET",                   // or "*" for any method
//         "path": "/project/v2/projects",    // raw path as sent, percent-encoding included
//         "prefix": false,                   // optional: match every path starting with "path"
//         "status": 200,                     // optional, default 200
//         "bodyFile": "projects.json",       // optional, relative to the folder
//         "body": "{}",                      // optional inline body, instead of bodyFile
//         "contentType": "application/json", // optional, default application/json
//         "headers": {"Retry-After": "1"},   // optional
//         "gzip": "none",                    // optional: "none", "header" or "raw"
//         "delayMs": 0,                      // optional
//         "chunked": false,                  // optional
//         "drop": false,                     // optional: close the connection, no answer
//         "comment": "..."                   // optional, ignored
//       }
//     ]
//   }
//
// Body files must stay inside the folder: absolute names and ".." segments are refused.
//
// Every "{{origin}}" in a body becomes the service's origin (http://127.0.0.1:PORT), so an
// answer can name the service's own storage routes (ORIGIN/storage/..., see ScriptedService.h)
// although the port is only known once it listens.

#include <cstddef>
#include <filesystem>

#include "ScriptedService.h"

namespace zel::test {

constexpr const char* kManifestFileName = "manifest.json";
constexpr const char* kOriginPlaceholder = "{{origin}}";

// Scripts every route of folder/manifest.json into `service`; returns how many. Throws
// std::runtime_error naming the route and the fault when the manifest is not usable; nothing
// is scripted then.
std::size_t LoadScriptManifest(const std::filesystem::path& folder, ScriptedService& service);

}  // namespace zel::test
