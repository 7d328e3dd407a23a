#pragma once

#include "jobs/job_file.h"
#include "jobs/job_io.h"
#include "jobs/job_lock.h"

#include <QString>

#include <memory>

namespace roadworks {

// Where a job is kept, and the keeping of it: every change is written at
// once, to the job's file when it has one, otherwise to the recovery job in
// the user's data folder. A file that cannot be written is told (once until
// a write succeeds again), and the job then goes to the recovery job too, so
// that what is in memory is always somewhere on the disk; a recovery job
// that cannot be written is told the same way. A file open in another
// program is opened read-only, and a file that another program has changed
// or replaced since it was last read or written here is never written over.
class JobStore
{
public:
    // `recoveryPath`: where a job without a file of its own is kept; while
    // another running program keeps its own there, the first free of
    // "NAME-2.rwjob", "NAME-3.rwjob"… beside it.
    explicit JobStore(QString recoveryPath);
    ~JobStore();

    // The recovery job of the user's data folder.
    static QString defaultRecoveryPath();

    QString path() const { return m_path; } // empty: the job has no file
    QString recoveryPath() const { return m_recoveryPath; }
    bool readOnly() const { return m_readOnly; }
    // Why the file is read-only when it is not because another program holds
    // it: its lock could not be made ("无法锁定工程文件：PATH（REASON）").
    QString lockFailure() const { return m_lockFailure; }
    // The last write failed: why, "无法保存工程：PATH（REASON）"; else empty.
    QString failure() const { return m_failure; }
    // The last write of the job's file found it changed by another program,
    // and left it as it was.
    bool changedBehind() const { return m_changedBehind; }
    // The last write of the recovery job failed: why; else empty.
    QString recoveryFailure() const { return m_recoveryFailure; }

    // Reads the file and takes it as the job's own, locked, or read-only
    // when another program holds it or its lock cannot be made. Returns the
    // job, or leaves everything as it was and returns the reason, in Chinese.
    JobRead open(const QString &path);
    // Reads the job's file again as it is now, the file another program
    // changed; what the recovery job holds stays there.
    JobRead reload();
    // From now on the job is kept in the recovery job.
    void forgetFile();
    // Writes the job to `path` and keeps it there from now on, locked.
    // Returns empty, or why not (another program holds that file, it cannot
    // be written), with the job kept where it was.
    QString saveAs(const Job &job, const QString &path);
    // Writes another job (one recovered) to `path`, under that file's lock
    // for the while, and keeps nothing of it. Refused as saveAs refuses, and
    // for the file this store keeps its own job in.
    QString saveCopy(const Job &job, const QString &path);

    // Writes the job where it is kept. Returns the message to show when the
    // write failed and the failure is new (which files were not written,
    // and where the job is now); empty otherwise.
    QString save(const Job &job);

    // The recovery job, when it holds sections.
    std::optional<Job> recovered() const;
    // Sets the recovery job aside (as its backup), so that it is not offered again.
    void discardRecovery();
    // Removes the recovery job and its backup, once what it held is in a file.
    void removeRecovery();

private:
    // The lock of another file than the store's own, or why it cannot be had.
    std::unique_ptr<JobLock> lockOf(const QString &absolute, QString &refusal) const;
    bool writeRecovery(const Job &job);

    QString m_recoveryPath;
    QString m_path;
    FileMark m_mark; // of the job's file as last read or written here
    std::unique_ptr<JobLock> m_lock;
    std::unique_ptr<JobLock> m_recoveryLock; // this program's hold on its recovery job
    QString m_lockFailure;
    bool m_readOnly = false;
    QString m_failure;
    bool m_changedBehind = false;
    QString m_recoveryFailure;
};

} // namespace roadworks
