#pragma once

// Which failed attempts the retry wrapper may send again, stated once per operation. Most
// operations read, or write what their request names in full, so a repeat changes nothing more:
// they are sent again whenever the retry policy lets the failure through. An operation that
// makes something whose id the service assigns is not: its request may have arrived and done its
// work before the failure (a timeout, a connection cut mid-answer, an error status), and a
// repeat would make a second one. It is sent again only when its request cannot have reached
// the service. A request that names what it makes (a caller-chosen id) may be repeated: the
// service cannot make a second one under the same id.

#include <string>
#include <tuple>
#include <type_traits>

#include "Bedrock/ErrorCode.h"
#include "ZELHTTPPayloadFolder.h"
#include "ZELHTTPPayloadProject.h"
#include "webservice/NetworkBuildingItems.h"
#include "webservice/NetworkFolders.h"
#include "webservice/NetworkIssues.h"
#include "webservice/NetworkItemConfigs.h"
#include "webservice/NetworkProjects.h"
#include "webservice/NetworkSpecialties.h"
#include "webservice/NetworkTemplates.h"

namespace zel::http {

// When a failed attempt may be sent again.
enum class Resend {
    AsPolicySays,    // whenever the retry policy lets the failure through
    OnlyIfUnreached  // and only when the request cannot have reached the service
};

// An operation that makes what the service names, with the test (or none) that tells a request
// naming what it makes.
template <typename R, typename... Params>
struct ServiceNamedCreation {
    R (*operation)(ErrorCode&, Params...);
    bool (*namesWhatItMakes)(const std::remove_reference_t<Params>&...);
};

template <typename R, typename... Params>
constexpr ServiceNamedCreation<R, Params...> Creation(
    R (*operation)(ErrorCode&, Params...),
    bool (*namesWhatItMakes)(const std::remove_reference_t<Params>&...) = nullptr) {
    return {operation, namesWhatItMakes};
}

template <typename Request, typename Answer>
bool CarriesItsOwnId(const Request& request, const Answer&) {
    return !request.id.empty();
}

// Every operation that makes what the service names; the others keep Resend::AsPolicySays. The
// issue post and the template creation are sent once, directly, by their facades; they stand
// here so that a run under the wrapper keeps them so.
inline constexpr auto kServiceNamedCreations = std::make_tuple(
    Creation(&ZelWebService::CreateProject,
             &CarriesItsOwnId<ZELHTTPPayloadProject, ZELHTTPPayloadProject>),
    Creation(&ZelWebService::CreateDataset,
             &CarriesItsOwnId<ZELHTTPPayloadDataSet, ZELHTTPPayloadDataSet>),
    Creation(&ZelWebService::CreateTeam), Creation(&ZelWebService::CreateSpecialty),
    Creation(&ZelWebService::AddBuildingItem), Creation(&ZelWebService::CreateProjectItemConfig),
    Creation(&ZelWebService::PostIssue), Creation(&ZelWebService::CreateTemplate));

namespace detail {

template <typename Entry, typename Operation, typename Bound>
void ApplyCreationEntry(const Entry& entry, Operation operation, const Bound& bound,
                        Resend& resend) {
    if constexpr (std::is_same_v<decltype(entry.operation), Operation>) {
        if (entry.operation == operation) {
            const bool namesIt =
                entry.namesWhatItMakes != nullptr && std::apply(entry.namesWhatItMakes, bound);
            resend = namesIt ? Resend::AsPolicySays : Resend::OnlyIfUnreached;
        }
    }
}

}  // namespace detail

// The rule of `operation` run with the arguments `bound` (as every attempt receives them).
template <typename R, typename... Params, typename Bound>
Resend ResendRuleOf(R (*operation)(ErrorCode&, Params...), const Bound& bound) {
    Resend resend = Resend::AsPolicySays;
    std::apply(
        [&](const auto&... entries) {
            (detail::ApplyCreationEntry(entries, operation, bound, resend), ...);
        },
        kServiceNamedCreations);
    return resend;
}

}  // namespace zel::http
