#include "ui/job_store.h"

#include "jobs/job_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace roadworks {
namespace {

std::string utf8(const QString &path) { return QDir::toNativeSeparators(path).toStdString(); }

// Programs running at once that each keep a recovery job of their own.
constexpr int kRecoveryJobs = 64;

// Why the lock of the job file at path could not be made; empty where it is
// held, by this program or by another.
QString lockFailed(const JobLock &lock, const QString &path)
{
    return lock.state() == JobLock::State::Failed
               ? QStringLiteral("无法锁定工程文件：%1（%2）")
                     .arg(QString::fromStdString(JobLock::pathOf(utf8(path))), QString::fromStdString(lock.reason()))
               : QString();
}

} // namespace

JobStore::JobStore(QString recoveryPath)
{
    // A recovery job of its own for each running program, held under the
    // job's lock: "recovery.rwjob", else "recovery-2.rwjob" and so on. What
    // it holds is a program's that has gone.
    QDir().mkpath(QFileInfo(recoveryPath).absolutePath());
    const QFileInfo base(recoveryPath);
    for (int n = 1; n <= kRecoveryJobs; ++n) {
        const QString path =
            n == 1 ? recoveryPath
                   : base.dir().filePath(
                         QStringLiteral("%1-%2.%3").arg(base.completeBaseName()).arg(n).arg(base.suffix()));
        auto lock = std::make_unique<JobLock>(utf8(path));
        if (lock->state() == JobLock::State::Busy)
            continue;
        m_recoveryPath = path;
        // One that cannot be locked (a folder that cannot be made) is used
        // all the same: its writes will tell what fails.
        if (lock->held())
            m_recoveryLock = std::move(lock);
        return;
    }
    m_recoveryPath = recoveryPath;
}

JobStore::~JobStore() = default;

QString JobStore::defaultRecoveryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recovery.rwjob");
}

JobRead JobStore::open(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    FileMark mark;
    JobRead read = loadJob(utf8(absolute), &mark);
    if (!read.job)
        return read;
    m_mark = mark;
    m_changedBehind = false;
    auto lock = std::make_unique<JobLock>(utf8(absolute));
    m_readOnly = !lock->held();
    m_lockFailure = lockFailed(*lock, absolute);
    m_lock = lock->held() ? std::move(lock) : nullptr;
    m_path = absolute;
    m_failure.clear();
    return read;
}

JobRead JobStore::reload()
{
    FileMark mark;
    JobRead read = loadJob(utf8(m_path), &mark);
    if (read.job) {
        m_mark = mark;
        m_failure.clear();
        m_changedBehind = false;
    }
    return read;
}

void JobStore::forgetFile()
{
    m_lock.reset();
    m_lockFailure.clear();
    m_path.clear();
    m_readOnly = false;
    m_failure.clear();
    m_changedBehind = false;
}

std::unique_ptr<JobLock> JobStore::lockOf(const QString &absolute, QString &refusal) const
{
    auto lock = std::make_unique<JobLock>(utf8(absolute));
    if (lock->held())
        return lock;
    refusal = lock->state() == JobLock::State::Busy
                  ? QStringLiteral("工程文件正被另一个程序使用：%1").arg(QDir::toNativeSeparators(absolute))
                  : lockFailed(*lock, absolute);
    return nullptr;
}

QString JobStore::saveCopy(const Job &job, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!m_path.isEmpty() && absolute == m_path)
        return QStringLiteral("不能存到本窗口打开的工程文件：%1").arg(QDir::toNativeSeparators(absolute));
    QString refusal;
    const std::unique_ptr<JobLock> lock = lockOf(absolute, refusal);
    if (!lock)
        return refusal;
    return QString::fromStdString(saveJob(job, utf8(absolute)));
}

QString JobStore::saveAs(const Job &job, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Its own file it holds already; another it takes first.
    std::unique_ptr<JobLock> lock;
    if (absolute != m_path || !m_lock) {
        QString refusal;
        lock = lockOf(absolute, refusal);
        if (!lock)
            return refusal;
    }
    const Saved saved = saveJobMarked(job, utf8(absolute), std::nullopt);
    if (!saved.failure.empty())
        return QString::fromStdString(saved.failure);
    m_mark = saved.mark;
    // What the recovery job held, a job without a file or one whose saves
    // failed, is in its file now.
    const bool recovering = m_path.isEmpty() || !m_failure.isEmpty();
    if (lock)
        m_lock = std::move(lock);
    m_lockFailure.clear();
    m_path = absolute;
    m_readOnly = false;
    m_failure.clear();
    m_changedBehind = false;
    if (recovering)
        removeRecovery();
    return {};
}

QString JobStore::save(const Job &job)
{
    const bool recoveryTold = !m_recoveryFailure.isEmpty();
    if (m_path.isEmpty()) {
        if (writeRecovery(job) || recoveryTold)
            return {};
        return m_recoveryFailure +
               QStringLiteral("\n工程仍在窗口中，但未保存在任何文件中；请用“另存为…”存为工程文件。");
    }
    if (m_readOnly)
        return {};
    const Saved saved = saveJobMarked(job, utf8(m_path), m_mark);
    if (saved.failure.empty()) {
        m_mark = saved.mark;
        if (!m_failure.isEmpty())
            removeRecovery();
        m_failure.clear();
        m_recoveryFailure.clear();
        return {};
    }
    // A file found changed is told even after another failure.
    const bool told = !m_failure.isEmpty() && (m_changedBehind || !saved.changedBehind);
    // Once changed behind, the file stays another's until it is read again
    // or the job saved elsewhere.
    m_changedBehind = m_changedBehind || saved.changedBehind;
    m_failure = m_changedBehind ? QStringLiteral("工程文件已被其他程序修改：%1").arg(QDir::toNativeSeparators(m_path))
                                : QString::fromStdString(saved.failure);
    const bool recovered = writeRecovery(job);
    if (told && (recovered || recoveryTold))
        return {};
    if (recovered)
        return m_failure + QStringLiteral("\n工程仍在，并已保存在恢复文件中；下次修改时再试。");
    return m_failure + QLatin1Char('\n') + m_recoveryFailure +
           QStringLiteral("\n恢复文件也未能保存：工程仍在窗口中，但未保存在任何文件中；请用“另存为…”存到别处。");
}

bool JobStore::writeRecovery(const Job &job)
{
    QDir().mkpath(QFileInfo(m_recoveryPath).absolutePath());
    const std::string failed = saveJob(job, utf8(m_recoveryPath));
    m_recoveryFailure = QString::fromStdString(failed);
    return failed.empty();
}

std::optional<Job> JobStore::recovered() const
{
    if (!QFileInfo::exists(m_recoveryPath))
        return std::nullopt;
    JobRead read = loadJob(utf8(m_recoveryPath));
    // A recovery file that cannot be read, or that holds a header but no sections, counts as none.
    if (!read.job || read.job->sections.empty())
        return std::nullopt;
    return std::move(read.job);
}

void JobStore::removeRecovery()
{
    QFile::remove(m_recoveryPath);
    QFile::remove(QString::fromStdString(backupPath(m_recoveryPath.toStdString())));
}

void JobStore::discardRecovery()
{
    const QString backup = QString::fromStdString(backupPath(m_recoveryPath.toStdString()));
    // QFile::rename does not replace an existing file, so an older backup has to go first.
    QFile::remove(backup);
    QFile::rename(m_recoveryPath, backup);
}

} // namespace roadworks
