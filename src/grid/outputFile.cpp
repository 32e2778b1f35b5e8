#include "outputFile.h"

#include "descriptorOutput.h"
#include "linkedSaveFile.h"
#include "saveFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemReason(int code)
{
    return writeFailureReason(code);
}

// Syncs one file's contents; empty when done, else why not.
QString syncFile(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    const bool synced = ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    return synced ? QString() : systemReason(code);
}
#endif

} // namespace

TOutputBatch::~TOutputBatch()
{
    for (const Pending &file : m_pending)
        QFile::remove(file.aside);
}

std::vector<TOutputBatch::Failure> TOutputBatch::finish()
{
    std::vector<Failure> failures;
#ifdef Q_OS_LINUX
    std::vector<QString> problems(m_pending.size());
    // The contents first: one syncfs for each file system the files lie on. Should it fail,
    // each file of that system is synced on its own to tell which.
    std::map<dev_t, std::vector<std::size_t>> systems;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        struct stat info;
        if (::stat(encoded(m_pending[i].aside).constData(), &info) != 0)
            problems[i] = systemReason(errno);
        else
            systems[info.st_dev].push_back(i);
    }
    for (const auto &[device, files] : systems) {
        Q_UNUSED(device);
        const QByteArray folder = encoded(QFileInfo(m_pending[files.front()].aside).absolutePath());
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            for (const std::size_t i : files)
                problems[i] = syncFile(m_pending[i].aside);
    }
    // Then each into place, in the order written, and the folders that changed.
    std::map<QString, QString> folders; // a file in each
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        const Pending &file = m_pending[i];
        if (problems[i].isEmpty()
            && ::rename(encoded(file.aside).constData(), encoded(file.path).constData()) != 0)
            problems[i] = systemReason(errno);
        if (!problems[i].isEmpty()) {
            QFile::remove(file.aside);
            failures.push_back({file.index, file.path, problems[i]});
            continue;
        }
        folders.emplace(QFileInfo(file.path).absolutePath(), file.path);
    }
    for (const auto &[folder, path] : folders) {
        Q_UNUSED(folder);
        syncFolderOf(path);
    }
#endif
    m_pending.clear();
    return failures;
}

TOutputFile::TOutputFile(const QString &path, TOutputBatch *batch)
    : m_path(path)
    , m_batch(batch)
{
#ifndef Q_OS_LINUX
    m_batch = nullptr; // each file is made durable on its own
#endif
}

TOutputFile::~TOutputFile()
{
    cancel();
}

bool TOutputFile::open(QString *reason)
{
    if (m_batch)
        return openAside(reason);
    // A process killed while it writes leaves no temporary file beside the output.
    m_saveFile = std::make_unique<LinkedSaveFile>(m_path);
    return m_saveFile->open(reason);
}

bool TOutputFile::openAside(QString *reason)
{
#ifdef Q_OS_LINUX
    // As QSaveFile does: a link is followed, an existing file keeps its permissions, a new one
    // gets those the umask leaves.
    const QFileInfo info(m_path);
    m_finalPath = info.isSymLink() ? info.symLinkTarget() : m_path;
    struct stat existing;
    const bool exists = ::stat(encoded(m_finalPath).constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        if (reason)
            *reason = systemReason(EISDIR);
        return false;
    }
    // Aside under the name a single write passes through, so that what a batch killed midway
    // leaves is cleared by the next write of the file; a file written again in the batch
    // takes the place of its earlier version.
    LinkedSaveFile::removeStale(m_finalPath);
    m_asidePath = LinkedSaveFile::passingName(m_finalPath, QCoreApplication::applicationPid());
    std::vector<TOutputBatch::Pending> &pending = m_batch->m_pending;
    pending.erase(
        std::remove_if(pending.begin(), pending.end(),
                       [&](const TOutputBatch::Pending &p) { return p.path == m_finalPath; }),
        pending.end());
    const int fd = ::open(encoded(m_asidePath).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (reason)
            *reason = systemReason(errno);
        return false;
    }
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    m_asideFd = fd;
    m_aside = std::make_unique<DescriptorOutput>(fd);
    return true;
#else
    Q_UNUSED(reason);
    return false;
#endif
}

QIODevice &TOutputFile::device()
{
    if (m_aside)
        return *m_aside;
    return m_saveFile->device();
}

bool TOutputFile::commit(QString *reason)
{
    if (!m_aside) {
        if (!m_saveFile)
            return false;
        const bool committed = m_saveFile->commit(reason);
        m_saveFile.reset();
        return committed;
    }
#ifdef Q_OS_LINUX
    // Writers that stream into the file may have failed already; the device keeps that first
    // reason.
    if (!m_aside->flush()) {
        if (reason)
            *reason = m_aside->errorString();
        cancel();
        return false;
    }
    m_aside.reset();
    const bool closed = ::close(m_asideFd) == 0;
    const int closeCode = errno;
    m_asideFd = -1;
    if (!closed) {
        QFile::remove(m_asidePath);
        m_asidePath.clear();
        if (reason)
            *reason = systemReason(closeCode);
        return false;
    }
    m_batch->m_pending.push_back({m_asidePath, m_finalPath, m_batch->m_written++});
    m_asidePath.clear();
    return true;
#else
    return false;
#endif
}

void TOutputFile::cancel()
{
    if (m_saveFile) {
        m_saveFile->cancel();
        m_saveFile.reset();
    }
#ifdef Q_OS_LINUX
    if (m_aside) {
        m_aside.reset();
        ::close(m_asideFd);
        m_asideFd = -1;
        QFile::remove(m_asidePath);
        m_asidePath.clear();
    }
#endif
}

QString TOutputFile::failure() const
{
#ifdef Q_OS_LINUX
    if (m_aside && m_aside->failed())
        return m_aside->errorString();
#endif
    if (m_saveFile)
        return m_saveFile->failure();
    return {};
}
