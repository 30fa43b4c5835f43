#pragma once

// What a template job runs: the template manager's upload of the job's file and its
// registration as the project's template. The template manager installs itself here.

#include "Bedrock/ErrorCode.h"
#include "transfer/FileJob/InstalledJobService.h"

namespace zel {

class UploadFileJobEntity;

class TemplateJobUploads : public InstalledJobService<TemplateJobUploads> {
public:
    virtual ~TemplateJobUploads() = default;

    // Uploads, registers and stores the job's success; false on a failure, whose result the
    // job stores.
    virtual bool UploadTemplate(UploadFileJobEntity& job, ErrorCode& err) = 0;
};

}  // namespace zel
