#pragma once

// Marks what ZelAuth exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(ZELAUTH_BUILDING)
#define ZELAUTH_API __declspec(dllexport)
#else
#define ZELAUTH_API __declspec(dllimport)
#endif
#else
#define ZELAUTH_API __attribute__((visibility("default")))
#endif
