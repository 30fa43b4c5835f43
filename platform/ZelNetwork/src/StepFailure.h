#pragma once

#include <exception>
#include <memory>
#include <string>

#include "Bedrock/Callback.h"
#include "Bedrock/ErrorCode.h"

namespace zel::network {

// What a failed asynchronous step reports: the status given to the handler and the error left
// in the caller's ErrorCode.
struct StepFailure {
    int status;
    std::shared_ptr<HttpError> error;
};

// Classifies the exception that ended a step: no answer (503) or anything else (500).
StepFailure ClassifyStepFailure(std::exception_ptr failure);

// Leaves the failure in err, clears the propagate flag and calls the context's handler (text
// overload). An exception from the handler is caught and logged: this runs at the end of a task
// chain or on a timer thread, where nothing may escape.
void ReportStepFailure(const StepFailure& failure, const std::shared_ptr<ZelCallbackContext>& ctx,
                       const std::string& operation, ErrorCode& err);

}  // namespace zel::network
