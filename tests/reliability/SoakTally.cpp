/*
 * Turns the per-process records into one verdict per submitted job and sums the verdicts. Judge
 * adds up a job's uploads and datasets over all epochs, while Interrupted looks one epoch ahead to
 * decide whether another upload is allowed. The epochs must therefore be in running order.
 */
#include "SoakTally.h"

namespace zel::soak {
namespace {

size_t CountOf(const std::map<std::string, size_t>& counts, const std::string& name) {
    const auto found = counts.find(name);
    return found == counts.end() ? 0 : found->second;
}

// A killed process interrupted the job's run after its bytes arrived when the next process
// still found the job stored.
bool Interrupted(const std::vector<EpochRecord>& epochs, size_t epoch, const std::string& name) {
    // The size check guards the look ahead, so the last epoch never earns an extra upload.
    return epochs[epoch].killed && epoch + 1 < epochs.size() &&
           CountOf(epochs[epoch].uploads, name) > 0 &&
           epochs[epoch + 1].storedAtStart.count(name) > 0;
}

JobVerdict Judge(const std::vector<EpochRecord>& epochs, const std::string& name) {
    JobVerdict verdict;
    // One upload is always allowed. Sent, killed and found stored again makes it 2, so a second
    // upload passes and a third counts as doubled.
    verdict.allowed = 1;
    for (size_t epoch = 0; epoch < epochs.size(); ++epoch) {
        verdict.uploads += CountOf(epochs[epoch].uploads, name);
        verdict.datasets += CountOf(epochs[epoch].completed, name);
        verdict.allowed += Interrupted(epochs, epoch, name) ? 1 : 0;
    }
    verdict.completed = verdict.datasets > 0;
    const bool leftStored = !epochs.empty() && epochs.back().leftAtEnd.count(name) > 0;
    verdict.lost = !verdict.completed || leftStored;
    verdict.doubled = verdict.uploads > verdict.allowed || verdict.datasets > 1;
    return verdict;
}

}  // namespace

Tally TallyEpochs(const std::vector<std::string>& submitted,
                  const std::vector<EpochRecord>& epochs) {
    Tally tally;
    for (const std::string& name : submitted) {
        const JobVerdict verdict = Judge(epochs, name);
        tally.lost += verdict.lost ? 1 : 0;
        tally.doubled += verdict.doubled ? 1 : 0;
        // allowed starts at 1, so this leaves the interruptions and cannot wrap below zero.
        tally.interrupted += verdict.allowed - 1;
        tally.secondDatasets += verdict.datasets > 1 ? 1 : 0;
        tally.jobs[name] = verdict;
    }
    return tally;
}

}  // namespace zel::soak
