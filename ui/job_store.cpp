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
    JobRead read = loadJob(utf8(absolute));
    if (!read.job)
        return read;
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

void JobStore::forgetFile()
{
    m_lock.reset();
    m_path.clear();
    m_readOnly = false;
    m_failure.clear();
}

bool JobStore::saveAs(const Job &job, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (const std::string failed = saveJob(job, utf8(absolute)); !failed.empty()) {
        m_failure = QString::fromStdString(failed);
        return false;
    }
    // What the recovery job held, a job without a file or one whose saves
    // failed, is in its file now.
    const bool recovering = m_path.isEmpty() || !m_failure.isEmpty();
    auto lock = std::make_unique<QLockFile>(lockPath(absolute));
    lock->setStaleLockTime(0);
    m_lock = lock->tryLock(0) ? std::move(lock) : nullptr;
    m_path = absolute;
    m_readOnly = false;
    m_failure.clear();
    if (recovering)
        removeRecovery();
    return true;
}

QString JobStore::save(const Job &job)
{
    if (m_path.isEmpty()) {
        writeRecovery(job);
        return {};
    }
    if (m_readOnly)
        return {};
    const std::string failed = saveJob(job, utf8(m_path));
    if (failed.empty()) {
        if (!m_failure.isEmpty())
            removeRecovery();
        m_failure.clear();
        return {};
    }
    writeRecovery(job);
    const bool known = !m_failure.isEmpty();
    m_failure = QString::fromStdString(failed);
    return known ? QString() : m_failure;
}

bool JobStore::writeRecovery(const Job &job)
{
    QDir().mkpath(QFileInfo(m_recoveryPath).absolutePath());
    return saveJob(job, utf8(m_recoveryPath)).empty();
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
