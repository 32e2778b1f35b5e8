#pragma once

#include <QFile>
#include <QtTest>

// The whole file, or nothing when it cannot be read.
inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or replaces a file; fails the calling test when it cannot.
inline void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A regular file standing where a folder is needed: nothing below it can ever be created,
// whoever runs the test (permissions never stop root). It holds known bytes, so that a test
// can show a failed write left it alone.
class FileInTheWay
{
public:
    explicit FileInTheWay(const QString &path, const QByteArray &bytes = QByteArrayLiteral("keep"))
        : m_path(path)
        , m_bytes(bytes)
    {
        writeFileBytes(m_path, m_bytes);
    }

    // A path below the file, which can never be made.
    QString below(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Fails the calling test unless the file still holds its bytes.
    void verifyKept() const { QCOMPARE(readFileBytes(m_path), m_bytes); }

private:
    const QString m_path;
    const QByteArray m_bytes;
};
