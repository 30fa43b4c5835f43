/*
 * Supplies the out-of-line constructors and destructors of the two callback interfaces.
 */
#include "Bedrock/Callback.h"

namespace zel {

IZelCallback::IZelCallback() = default;

IZelCallback::~IZelCallback() = default;

IZelFileCallback::IZelFileCallback() = default;

IZelFileCallback::~IZelFileCallback() = default;

}  // namespace zel
