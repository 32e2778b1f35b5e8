#pragma once

#include <QString>

#include <memory>
#include <vector>

class DescriptorOutput;
class LinkedSaveFile;
class QIODevice;

// Output files written one after another in one run and made durable together at its end:
// each is written aside from its name and closed, without syncing; finish() syncs them all at
// once (one syncfs for each file system they lie on), only then puts each over the file of its
// name, and syncs their folders. A crash or power cut before the end leaves every old file as
// it was; the end leaves every new one complete and on the disk.
class TOutputBatch
{
public:
    struct Failure
    {
        std::size_t index; // of the file among those written, in order
        QString path;
        QString reason;
    };

    TOutputBatch() = default;
    // Files not put in place by finish() are removed.
    ~TOutputBatch();
    TOutputBatch(const TOutputBatch &) = delete;
    TOutputBatch &operator=(const TOutputBatch &) = delete;

    // How many files have been written so far.
    std::size_t count() const { return m_written; }
    // Syncs and puts in place every file written since the last call; names those that could
    // not be, whose old files stay as they were.
    std::vector<Failure> finish();

private:
    friend class TOutputFile;
    struct Pending
    {
        QString aside;
        QString path;
        std::size_t index;
    };
    std::vector<Pending> m_pending;
    std::size_t m_written = 0;
};

// A file written the way every output is: aside from its name, put over the old file only
// once complete. Alone, it is a LinkedSaveFile: commit() syncs it and links it into place
// before it returns. In a batch, commit() closes it and leaves the rest to the batch's
// finish(). Dropped without commit(), nothing is written.
class TOutputFile
{
public:
    explicit TOutputFile(const QString &path, TOutputBatch *batch = nullptr);
    ~TOutputFile();
    TOutputFile(const TOutputFile &) = delete;
    TOutputFile &operator=(const TOutputFile &) = delete;

    // On failure *reason says why, in the system's words.
    bool open(QString *reason);
    QIODevice &device();
    bool commit(QString *reason);
    void cancel();
    // Why a write into device() failed, once one has: a writer that gives up on its own
    // (an image or PDF writer) says less.
    QString failure() const;

private:
    bool openAside(QString *reason);

    QString m_path;
    TOutputBatch *m_batch;
    std::unique_ptr<LinkedSaveFile> m_saveFile;
    std::unique_ptr<DescriptorOutput> m_aside;
    int m_asideFd = -1;
    QString m_asidePath;
    QString m_finalPath;
};
