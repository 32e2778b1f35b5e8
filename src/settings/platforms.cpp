#include "platforms.h"

#include "fontNames.h"
#include "quorvelVersion.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace {

const QChar Delimiter = QLatin1Char('/');

QString executablePath()
{
    return QCoreApplication::applicationFilePath();
}

// A folder that cannot serve as a root for the settings counts as unknown.
QString documentsOrHome(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty() || QDir::isRelativePath(documentsFolder))
        return QDir::homePath();
    return documentsFolder;
}

// Equality of font names ignoring letter case. Unicode case folding always counts, so that
// "Arial" and "ARIAL" stay one family under a Turkish locale too (where i and I are different
// letters); the user's locale adds whatever else it considers the same letters in another
// case. A collator that cannot ignore case (a build without ICU, say) is left out.
class CaseBlindEquality
{
public:
    CaseBlindEquality()
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_useCollator = m_collator.compare(QStringLiteral("a"), QStringLiteral("A")) == 0
            && m_collator.compare(QStringLiteral("Z"), QStringLiteral("z")) == 0
            && m_collator.compare(QStringLiteral("a"), QStringLiteral("b")) != 0;
    }

    bool operator()(const QString &a, const QString &b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) == 0
            || (m_useCollator && m_collator.compare(a, b) == 0);
    }

private:
    QCollator m_collator;
    bool m_useCollator = false;
};

} // namespace

QString includeTrailingDelimiter(const QString &path)
{
    if (path.isEmpty() || path.endsWith(Delimiter))
        return path;
    return path + Delimiter;
}

QString getAppFolder(const QString &subFolder)
{
    return getAppFolder(subFolder, executablePath());
}

QString getAppFolder(const QString &subFolder, const QString &executablePath)
{
    const QString folder = includeTrailingDelimiter(
        executablePath.left(executablePath.lastIndexOf(Delimiter) + 1));
    if (subFolder.isEmpty())
        return folder;
    return includeTrailingDelimiter(folder + subFolder);
}

bool isPortable()
{
    return isPortable(executablePath());
}

bool isPortable(const QString &executablePath)
{
    // isFile() follows links, so a link to a file counts and a folder of that name does not.
    return QFileInfo(getAppFolder(QString(), executablePath) + QStringLiteral("portable.ini"))
        .isFile();
}

QString getDocumentsFolder()
{
    return documentsOrHome(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString getOptionsFolder(bool create)
{
    return getOptionsFolder(create, executablePath(), getDocumentsFolder());
}

QString getOptionsFolder(bool create, const QString &executablePath, const QString &documentsFolder)
{
    if (isPortable(executablePath))
        return getAppFolder(QString(), executablePath);
    const QString folder = includeTrailingDelimiter(
        includeTrailingDelimiter(documentsOrHome(documentsFolder))
        + QStringLiteral(QUORVEL_DISPLAY_NAME));
    if (create)
        QDir().mkpath(folder); // a failure surfaces when the options store writes
    return folder;
}

QString getOptionsFileName()
{
    return getOptionsFileName(executablePath(), getDocumentsFolder());
}

QString getOptionsFileName(const QString &executablePath, const QString &documentsFolder)
{
    return getOptionsFolder(false, executablePath, documentsFolder)
        + QFileInfo(executablePath).completeBaseName() + QStringLiteral(".ini");
}

// Qt reports the families sorted by name; it has no list in the system's own order.
TFontsList::TFontsList()
    : TFontsList(QFontDatabase::families())
{}

TFontsList::TFontsList(const QStringList &reportedNames)
{
    // Qt reports a family shipped by several foundries once per foundry ("Nimbus Sans [urw]",
    // "Nimbus Sans [UKWN]"); without the foundry they are one family, next to each other.
    QStringList names;
    names.reserve(reportedNames.size());
    for (const QString &name : reportedNames)
        names.append(withoutFoundry(name));
    FasList = collapseCaseRepeats(names);
}

QStringList collapseCaseRepeats(const QStringList &names)
{
    const CaseBlindEquality same;
    QStringList kept;
    for (const QString &name : names) {
        if (kept.isEmpty() || !same(kept.constLast(), name))
            kept.append(name);
    }
    return kept;
}
