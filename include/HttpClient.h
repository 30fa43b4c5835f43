#pragma once

// Every free function of namespace HttpClient: the transfers that return a future and the
// direct service functions.

#include "HttpClientServices.h"
#include "HttpClientTransfer.h"
