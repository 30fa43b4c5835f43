#pragma once

#include <cstdint>

namespace zel {

// The state of a project; the service carries it as "Ongoing", "Suspended" or "Completed".
enum class ProjectStatus : int32_t {
    Unknown = -1,
    Ongoing = 0,
    Suspended = 1,
    Completed = 2,
};

// The axis-grid kind of a project; the service carries it as "TYPE_ONE" or "TYPE_TWO".
enum class GridType : int32_t {
    Unknown = -1,
    TypeOne = 0,
    TypeTwo = 1,
};

// The state of a dataset: "draft" or "committed". The team queries also take AnyStatus, which
// lifts the status filter of a team's dataset list.
enum class DatasetStatus : int32_t {
    Draft = 0,
    Committed = 1,
    AnyStatus = 2,
};

// The discipline of a specialty; the service names them "VYN", "VEK", "VQRE", "VDU" and
// "Unknown".
enum class SpecialtyType : int32_t {
    Unknown = 0,
    VYN = 1,
    VEK = 2,
    VQRE = 3,
    VDU = 4,
};

// The value type of a project standard property, by the service's type name.
enum class PropertyValueType : int32_t {
    Unknown = -1,
    String = 0,
    Integer = 1,
    Long = 2,
    Double = 3,
    DateTime = 4,
    Boolean = 5,
    Code = 6,
    Enum = 7,
    EnumValue = 8,
};

}  // namespace zel
