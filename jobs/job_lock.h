#pragma once

#include <chrono>
#include <string>

namespace roadworks {

// The lock of a job file, NAME.rwjob.lock beside it: one writer of a job at
// a time, the window and roadcalc alike. The lock file is made anew (never
// taken over while its program runs), names its process (its id, name and
// host, a line each), and stays open, on Linux under flock(2), until it is
// released, as Qt's QLockFile holds one, so that each program knows the
// other's lock for what it is. A lock whose program has gone is taken over.
class JobLock
{
public:
    enum class State {
        Held,   // ours until released
        Busy,   // another program holds it
        Failed, // it could not be made (a read-only folder, a full disk): reason()
    };

    // Takes the lock of the job file at `path`, waiting up to `wait` while
    // another program holds it.
    explicit JobLock(const std::string &path, std::chrono::milliseconds wait = {});
    ~JobLock();
    JobLock(const JobLock &) = delete;
    JobLock &operator=(const JobLock &) = delete;

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // Why it could not be made, in the platform's words.
    const std::string &reason() const { return m_reason; }

    static std::string pathOf(const std::string &jobPath) { return jobPath + ".lock"; }

private:
    State tryOnce();

    std::string m_path; // of the lock file
    State m_state = State::Failed;
    std::string m_reason;
    std::intptr_t m_handle = -1;
};

} // namespace roadworks
