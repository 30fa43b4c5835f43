#pragma once

#include <string>

#include "Bedrock/ErrorCode.h"
#include "ZelSDKExport.h"

namespace zel {

// A dataset that a modelling application edits, named by its modelling id.
class ZELSDK_API IWorkUnit {
public:
    IWorkUnit& operator=(const IWorkUnit& other);
    IWorkUnit& operator=(IWorkUnit&& other);

    // Marks this version of the modelling id's dataset as published. Nothing is sent when no
    // dataset is found for the modelling id.
    static bool MarkPublish(std::string modelingId, int version, const std::wstring& description,
                            ErrorCode& err);
};

}  // namespace zel
