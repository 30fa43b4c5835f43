#pragma once

// Marks what Bedrock exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(BEDROCK_BUILDING)
#define BEDROCK_API __declspec(dllexport)
#else
#define BEDROCK_API __declspec(dllimport)
#endif
#else
#define BEDROCK_API __attribute__((visibility("default")))
#endif
