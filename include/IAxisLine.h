#pragma once

#include <memory>

#include "IAxisCurve.h"
#include "Point3d.h"
#include "ZelSDKExport.h"

namespace zel {

// A straight axis line. Its direction and length are derived from the points when the line is
// read from a document; setting a point leaves them as they are.
class ZELSDK_API IAxisLine : public virtual IAxisCurve {
public:
    // A new line with the default values: no id, both tags visible, extensions and diameter of
    // 3000, both points at the origin, zero direction and length.
    static std::shared_ptr<IAxisLine> Create();

    IAxisLine();
    IAxisLine(const IAxisLine& other);
    IAxisLine& operator=(const IAxisLine& other);
    ~IAxisLine() override;

    CurveType GetCurveType() const override;

    virtual const Point3d& GetStartPt() const = 0;
    virtual void SetStartPt(const Point3d& point) = 0;
    virtual const Point3d& GetEndPt() const = 0;
    virtual void SetEndPt(const Point3d& point) = 0;
    virtual const Point3d& GetDirection() const = 0;
    // Stored as given, without normalising.
    virtual void SetDirection(const Point3d& direction) = 0;
    virtual double GetLength() const = 0;
};

}  // namespace zel
