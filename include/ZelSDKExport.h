#pragma once

// Marks what the library exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(ZELSDK_BUILDING)
#define ZELSDK_API __declspec(dllexport)
#else
#define ZELSDK_API __declspec(dllimport)
#endif
#else
#define ZELSDK_API __attribute__((visibility("default")))
#endif
