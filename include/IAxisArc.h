#pragma once

#include <memory>

#include "IAxisCurve.h"
#include "Point3d.h"
#include "ZelSDKExport.h"

namespace zel {

// A circular axis arc through its start, middle and end points.
class ZELSDK_API IAxisArc : public virtual IAxisCurve {
public:
    // A new arc with the default values and all three points at the origin.
    static std::shared_ptr<IAxisArc> Create();

    IAxisArc();
    IAxisArc(const IAxisArc& other);
    IAxisArc& operator=(const IAxisArc& other);
    ~IAxisArc() override;

    CurveType GetCurveType() const override;

    virtual const Point3d& GetStartPt() const = 0;
    virtual void SetStartPt(const Point3d& point) = 0;
    virtual const Point3d& GetEndPt() const = 0;
    virtual void SetEndPt(const Point3d& point) = 0;
    virtual const Point3d& GetMiddlePt() const = 0;
    virtual void SetMiddlePt(const Point3d& point) = 0;
};

}  // namespace zel
