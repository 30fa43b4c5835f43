#pragma once

// The payload processor: pure functions that turn the service's JSON answers into the payload
// structs of zel::http and a few public value structs, and write the few documents the library
// sends. One reader header per family, ZelPayloadProcessor<Family>.h, each defined in
// ZelPayloadProcessor<Family>.cpp; the field readers they are built on are in
// ZelPayloadProcessorFields.h. This header includes them all, for callers that read several.

#include "datamodel/ZelPayloadProcessorArchive.h"
#include "datamodel/ZelPayloadProcessorComponent.h"
#include "datamodel/ZelPayloadProcessorFields.h"
#include "datamodel/ZelPayloadProcessorFolder.h"
#include "datamodel/ZelPayloadProcessorIssue.h"
#include "datamodel/ZelPayloadProcessorMessage.h"
#include "datamodel/ZelPayloadProcessorProject.h"
#include "datamodel/ZelPayloadProcessorShare.h"
#include "datamodel/ZelPayloadProcessorSpaceConfig.h"
#include "datamodel/ZelPayloadProcessorSpecialty.h"
#include "datamodel/ZelPayloadProcessorTemplate.h"
#include "datamodel/ZelPayloadProcessorTransfer.h"
