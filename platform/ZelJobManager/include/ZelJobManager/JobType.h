#pragma once

// What kind of work a job does.

namespace zel {

enum JobType {
    JobTypeUnknown = 0,
    JobTypeGeneric = 1,
    JobTypeFileUpload = 2,
    JobTypeTemplateUpload = 3,
    JobTypeModuleUpload = 4,
};

}  // namespace zel
