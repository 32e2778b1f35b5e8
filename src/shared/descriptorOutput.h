#pragma once

#include "saveFile.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Writes into an open file descriptor as QFile does, buffered, but keeps why a write failed.
// QFile forgets the system's error when a write ends part-way, as when the disk fills up in
// the middle of a file, and then says "Unknown error". The descriptor stays open.
class DescriptorOutput final : public QIODevice
{
public:
    explicit DescriptorOutput(int fd)
        : m_fd(fd)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }

    // Writes out what is buffered; false once any write failed, errorString() saying why.
    bool flush()
    {
        if (m_failed)
            return false;
        if (m_buffer.isEmpty())
            return true;
        const bool written = writeAll(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return written;
    }
    bool failed() const { return m_failed; }

    bool seek(qint64 pos) override
    {
        if (!flush())
            return false;
        if (::lseek(m_fd, pos, SEEK_SET) < 0)
            return fail(errno);
        m_offset = pos;
        return QIODevice::seek(pos);
    }
    qint64 size() const override
    {
        struct stat info;
        const qint64 written = ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
        return std::max(written, m_offset + m_buffer.size());
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_failed || (m_buffer.size() + length > Chunk && !flush()))
            return -1;
        if (length >= Chunk)
            return writeAll(data, length) ? length : -1;
        m_buffer.append(data, length);
        return length;
    }

private:
    static constexpr qsizetype Chunk = 64 * 1024;

    bool writeAll(const char *data, qint64 length)
    {
        while (length > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(length));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(n < 0 ? errno : EIO);
            data += n;
            length -= n;
            m_offset += n;
        }
        return true;
    }
    bool fail(int code)
    {
        m_failed = true;
        setErrorString(writeFailureReason(code));
        return false;
    }

    int m_fd;
    qint64 m_offset = 0; // where the buffer's bytes go in the file
    QByteArray m_buffer;
    bool m_failed = false;
};
#endif
