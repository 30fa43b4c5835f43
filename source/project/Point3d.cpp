/*
 * Implements a three-dimensional point with vector arithmetic and JSON conversion under the keys
 * x, y and z.
 */
#include "Point3d.h"

#include <cmath>

#include "Bedrock/JsonWrapper.h"

namespace zel {

Point3d::Point3d() : x(0.0), y(0.0), z(0.0) {}

Point3d::Point3d(const Point3d& other) = default;

Point3d& Point3d::operator=(const Point3d& other) = default;

double Point3d::dot(const Point3d& other) const {
    return (y * other.y + x * other.x) + z * other.z;
}

double Point3d::length() const {
    return std::sqrt((x * x + y * y) + z * z);
}

void Point3d::normalize() {
    const double norm = length();
    // A zero vector has no direction and stays unchanged, which also avoids dividing by zero. For
    // example, (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    if (norm > 0.0) {
        const double scale = 1.0 / norm;
        x *= scale;
        y *= scale;
        z *= scale;
    }
}

bool Point3d::SerializeToJson(JsonWrapper& json) const {
    json.Add("x", x);
    json.Add("y", y);
    json.Add("z", z);
    return true;
}

bool Point3d::DeserializeFromJson(const JsonWrapper& json) {
    return json.Get("x", x) && json.Get("y", y) && json.Get("z", z);
}

}  // namespace zel
