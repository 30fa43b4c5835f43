#pragma once

#include "ZelSDKExport.h"

namespace zel {

// A point of the plane; kept for hosts built against it, the library itself does not use it.
struct ZELSDK_API IPoint2d {
    IPoint2d() = default;
    IPoint2d(const IPoint2d& other) = default;
    IPoint2d& operator=(const IPoint2d& other);
    IPoint2d& operator=(IPoint2d&& other);

    double x = 0.0;
    double y = 0.0;
};

}  // namespace zel
