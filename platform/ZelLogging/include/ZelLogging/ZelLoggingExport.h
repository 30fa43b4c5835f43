#pragma once

// Marks what ZelLogging exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(ZELLOGGING_BUILDING)
#define ZELLOGGING_API __declspec(dllexport)
#else
#define ZELLOGGING_API __declspec(dllimport)
#endif
#else
#define ZELLOGGING_API __attribute__((visibility("default")))
#endif
