#include "ZelJobManager/JobEntity.h"

#include <chrono>

#include "Bedrock/Guid.h"
#include "ZelJobManager/IJobEntity.h"

namespace zel {
namespace {

// The value a failed job reports when it keeps no error of its own.
constexpr int64_t kJobFailed = 0xE8000002;

// Milliseconds since the epoch, later than every value handed out before in this process, so
// that jobs made within one millisecond keep the order they were made in.
int64_t NextCreateTime() {
    static std::atomic<int64_t> last{0};
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    int64_t previous = last.load();
    int64_t next = 0;
    do {
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

}  // namespace

IJobEntity::~IJobEntity() = default;

JobEntity::JobEntity() : m_jobId(uuid::newUUIDV4()), m_jobCreateTime(NextCreateTime()) {}

JobEntity::~JobEntity() = default;

JobState JobEntity::GetStatus() const {
    return m_status.load();
}

JobType JobEntity::GetType() const {
    return m_type.load();
}

const std::string& JobEntity::JobId() const {
    return m_jobId;
}

ErrorCode JobEntity::ErrorInfo() const {
    ErrorCode error;
    if (GetStatus() == JobStateFailed) {
        error.Assign(kJobFailed, std::make_shared<GenericError>(L"job failed"));
    }
    return error;
}

int64_t JobEntity::GetCreateTime() const {
    return m_jobCreateTime;
}

bool JobEntity::IsCanRun(const std::vector<std::shared_ptr<IJobEntity>>&,
                         const std::vector<std::shared_ptr<IJobEntity>>&) {
    return true;
}

void JobEntity::SetStatus(JobState status) {
    m_status.store(status);
}

void JobEntity::SetType(JobType type) {
    m_type.store(type);
}

std::shared_ptr<IJobEntity> JobEntity::GetPriorityJob() {
    std::lock_guard<std::mutex> lock(m_priorityMutex);
    return m_priorityJob.lock();
}

void JobEntity::SetPriorityJob(const std::shared_ptr<IJobEntity>& job) {
    std::lock_guard<std::mutex> lock(m_priorityMutex);
    m_priorityJob = job;
}

}  // namespace zel
