#pragma once

#include <QString>
#include <QStringList>

// Where the settings file lives. In portable mode (a file "portable.ini" beside the
// executable) it sits beside the executable; otherwise in the folder "Quorvel" under the
// user's documents folder. It is always named after the executable, with ".ini".
// Nothing is cached: every call looks at the disk again.
//
// Each routine has a variant that takes the executable's path (and the documents folder),
// so tests can point it at a temporary folder instead of the real executable and home.

// The path with one "/" appended unless it already ends in one; an empty path stays empty.
QString includeTrailingDelimiter(const QString &path);

// The executable's folder, or that folder's subFolder, with a trailing "/".
QString getAppFolder(const QString &subFolder = QString());
QString getAppFolder(const QString &subFolder, const QString &executablePath);

// True when a file (not a folder) "portable.ini" lies beside the executable.
bool isPortable();
bool isPortable(const QString &executablePath);

// The user's documents folder; the home folder where the system names none, so the settings
// never land in a folder relative to wherever the program was started.
QString getDocumentsFolder();

// The settings folder with a trailing "/". With create, a missing folder is made together
// with its parents (never in portable mode); a failure shows later, when the store writes.
QString getOptionsFolder(bool create);
QString getOptionsFolder(bool create, const QString &executablePath,
                         const QString &documentsFolder);

// The settings folder followed by the executable's name with the extension ".ini".
QString getOptionsFileName();
QString getOptionsFileName(const QString &executablePath, const QString &documentsFolder);

// The installed font families in the order the system reports them, without foundry suffixes,
// a family reported several times in a row (once per writing system, style or foundry, in
// whatever letter case) listed once.
// Collected once, when the object is made; the list may be empty.
class TFontsList
{
public:
    TFontsList();
    // For a list of reported names from elsewhere.
    explicit TFontsList(const QStringList &reportedNames);

    const QStringList &asList() const { return FasList; }

private:
    QStringList FasList;
};

// Drops every name equal to the one kept just before it, ignoring letter case under the
// user's locale: "Arial, Arial, ARIAL, Verdana, Arial" gives "Arial, Verdana, Arial".
QStringList collapseCaseRepeats(const QStringList &names);
