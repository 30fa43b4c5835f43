#pragma once

// Marks what the shared library exports to hosts; everything else stays hidden. Only the public
// headers of this folder use it: internals are reached by tests through ZelSDK_internal.
#if defined(_WIN32)
#if defined(ZELSDK_BUILDING)
#define ZELSDK_API __declspec(dllexport)
#else
#define ZELSDK_API __declspec(dllimport)
#endif
#else
#define ZELSDK_API __attribute__((visibility("default")))
#endif
