#pragma once

// Marks what ZelJobManager exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(ZELJOBMANAGER_BUILDING)
#define ZELJOBMANAGER_API __declspec(dllexport)
#else
#define ZELJOBMANAGER_API __declspec(dllimport)
#endif
#else
#define ZELJOBMANAGER_API __attribute__((visibility("default")))
#endif
