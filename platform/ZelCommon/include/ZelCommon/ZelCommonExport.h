#pragma once

// Marks what ZelCommon exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(ZELCOMMON_BUILDING)
#define ZELCOMMON_API __declspec(dllexport)
#else
#define ZELCOMMON_API __declspec(dllimport)
#endif
#else
#define ZELCOMMON_API __attribute__((visibility("default")))
#endif
