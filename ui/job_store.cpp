#include "ui/job_store.h"

#include "jobs/job_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace roadworks {
namespace {

std::string utf8(const QString &path) { return QDir::toNativeSeparators(path).toStdString(); }

QString lockPath(const QString &path) { return path + QStringLiteral(".lock"); }

} // namespace

JobStore::JobStore(QString recoveryPath) : m_recoveryPath(std::move(recoveryPath)) {}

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
    auto lock = std::make_unique<QLockFile>(lockPath(absolute));
    // A lock is stale only when its program has gone, whatever its age.
    lock->setStaleLockTime(0);
    const bool held = lock->tryLock(0);
    m_readOnly = !held && lock->error() == QLockFile::LockFailedError;
    m_lock = held ? std::move(lock) : nullptr;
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
    m_path.clear();
    m_readOnly = false;
    m_failure.clear();
    m_changedBehind = false;
}

bool JobStore::saveAs(const Job &job, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const Saved saved = saveJobMarked(job, utf8(absolute), std::nullopt);
    if (!saved.failure.empty()) {
        m_failure = QString::fromStdString(saved.failure);
        return false;
    }
    m_mark = saved.mark;
    // What the recovery job held, a job without a file or one whose saves
    // failed, is in its file now.
    const bool recovering = m_path.isEmpty() || !m_failure.isEmpty();
    auto lock = std::make_unique<QLockFile>(lockPath(absolute));
    lock->setStaleLockTime(0);
    m_lock = lock->tryLock(0) ? std::move(lock) : nullptr;
    m_path = absolute;
    m_readOnly = false;
    m_failure.clear();
    m_changedBehind = false;
    if (recovering)
        removeRecovery();
    return true;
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
    QFile::remove(backup);
    QFile::rename(m_recoveryPath, backup);
}

} // namespace roadworks
