#pragma once

#include "ZelSDKExport.h"

namespace zel {

class JsonWrapper;

// A point or vector of the axis-grid geometry.
struct ZELSDK_API Point3d {
    Point3d();
    Point3d(const Point3d& other);
    Point3d& operator=(const Point3d& other);

    double dot(const Point3d& other) const;
    // Euclidean norm.
    double length() const;
    // Scales to unit length; the zero vector stays zero.
    void normalize();

    // Writes the members "x", "y", "z".
    bool SerializeToJson(JsonWrapper& json) const;
    // Reads "x", "y", "z" in that order and stops at the first one missing or not a number;
    // coordinates read before it keep their new values. True when all three were read.
    bool DeserializeFromJson(const JsonWrapper& json);

    double x;
    double y;
    double z;
};

}  // namespace zel
