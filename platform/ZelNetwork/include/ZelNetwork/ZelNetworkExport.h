#pragma once

// Marks what ZelNetwork exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(ZELNETWORK_BUILDING)
#define ZELNETWORK_API __declspec(dllexport)
#else
#define ZELNETWORK_API __declspec(dllimport)
#endif
#else
#define ZELNETWORK_API __attribute__((visibility("default")))
#endif
