#pragma once

// Completion handlers of the asynchronous calls and the context one transfer carries from step
// to step. Contexts and handlers are always held by std::shared_ptr.

#include <memory>
#include <string>
#include <vector>

#include "Bedrock/BedrockExport.h"
#include "Bedrock/ErrorCode.h"

namespace zel {

class IZelCallback;

struct ZelCallbackContext {
    // Whose on_complete the next completion calls; may be empty.
    std::shared_ptr<IZelCallback> handler;
    // Set before the first step; cleared by a step that failed, telling the handler to stop.
    bool propagate = false;
};

class BEDROCK_API IZelCallback {
public:
    IZelCallback();
    virtual ~IZelCallback();

    virtual void on_complete(int status, const std::wstring& text, const std::string& operation,
                             std::shared_ptr<ZelCallbackContext> context, ErrorCode& err) = 0;
};

// Handlers of steps that deliver bytes as well.
class BEDROCK_API IZelFileCallback : public IZelCallback {
public:
    using IZelCallback::on_complete;

    IZelFileCallback();
    ~IZelFileCallback() override;

    virtual void on_complete(int status, const std::wstring& text,
                             const std::vector<unsigned char>& bytes, const std::string& operation,
                             std::shared_ptr<ZelCallbackContext> context, ErrorCode& err) = 0;
};

}  // namespace zel
