#pragma once

// The payload processor's readers of templates (defined in ZelPayloadProcessorTemplate.cpp).

#include <cpprest/json.h>

#include "TemplateInfo.h"
#include "ZELHTTPPayloadTemplate.h"
#include "datamodel/ZelPayloadProcessorFields.h"

namespace zel {
namespace ZelPayloadProcessor {

// Only string members fill the texts of these records; none of these readings fails.

http::ZELHTTPPayloadTemplate CreatePayloadTemplateByJson(const web::json::value& element);
TemplateInfo CreateTemplateInfoByJson(const web::json::value& element);
http::ZELHTTPTemplateFileInfo CreateTemplateFileInfoByJson(const web::json::value& element);
// The id from a number in decimal (a fraction cut toward zero), the size from an integral
// number (0 otherwise), name and type from strings.
http::ZELHTTPFileResourceInfo CreateFileResourceInfoByJson(const web::json::value& element);

}  // namespace ZelPayloadProcessor
}  // namespace zel
