#pragma once

// Events to the host. A host may install its own manager (Bedrock/Control.h); by default a
// built-in recorder keeps what was published.

#include <string>

#include "Bedrock/BedrockExport.h"

namespace zel {

class BEDROCK_API IZelEventManager {
public:
    IZelEventManager();
    virtual ~IZelEventManager();

    // The installed manager; may be null.
    static IZelEventManager* Get();

    // Called on the publisher's thread; true when the event was taken.
    virtual bool PublishEvent(int kind, const std::string& text) = 0;
};

}  // namespace zel
