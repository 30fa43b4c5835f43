// The fonts of a project.

#include <memory>
#include <vector>

#include "Bedrock/Utils.h"
#include "ZELHTTPPayloadSpecialty.h"
#include "project/Project.h"
#include "project/ProjectFont.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/RetriedCall.h"

namespace zel {

namespace {

// The payload's size is converted to the 64-bit integer that ProjectFont stores; the other fields
// pass unchanged.
std::shared_ptr<IProjectFont> ToProjectFont(const http::ZELHTTPPayloadFontInfo& font) {
    return std::make_shared<ProjectFont>(font.id, font.name, font.projectId, font.fileType,
                                         font.fontFrom, font.createTime, font.uploader,
                                         utils::toInt64(font.resourceBytes));
}

}  // namespace

// The fonts follow whatever the caller's list held.
bool Project::GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& fonts, ErrorCode& err) {
    // Declared outside the call because the web call fills it by reference and the lambda reads it
    // afterwards.
    http::ZELHTTPPayloadFontInfoAck listed;
    return RetriedInFrameThen(
        ZEL_API_SITE("zel::Project::GetProjectFonts"), false,
        [&](bool found) {
            // Fonts are added only after a successful call, so a failure leaves the caller's list
            // untouched. A project without fonts gives true and adds nothing.
            if (found) {
                for (const auto& font : listed.data) {
                    fonts.push_back(ToProjectFont(font));
                }
            }
            return found;
        },
        &ZelWebService::GetProjectFonts, err, m_id, listed);
}

bool Project::GetProjectFonts(std::vector<std::shared_ptr<IProjectFont>>& fonts) {
    ErrorCode err;
    return GetProjectFonts(fonts, err);
}

}  // namespace zel
