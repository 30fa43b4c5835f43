#pragma once

// Every web service operation: the declarations of all families, for callers that use
// several of them. The request core the operations are built on (RequestCore.h) is for the
// families alone.

#include "webservice/NetworkArchives.h"
#include "webservice/NetworkBuildingItems.h"
#include "webservice/NetworkComponents.h"
#include "webservice/NetworkFolders.h"
#include "webservice/NetworkIssues.h"
#include "webservice/NetworkItemConfigs.h"
#include "webservice/NetworkMessages.h"
#include "webservice/NetworkModules.h"
#include "webservice/NetworkPermissions.h"
#include "webservice/NetworkProjects.h"
#include "webservice/NetworkPublish.h"
#include "webservice/NetworkShares.h"
#include "webservice/NetworkSpaceConfigs.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/NetworkTeams.h"
#include "webservice/NetworkTemplates.h"
#include "webservice/NetworkTransfer.h"
#include "webservice/NetworkVersions.h"
