#pragma once

#include "iniFile.h"

#include <QRect>
#include <QString>

class QObject;

// The program's settings store over the INI file that getOptionsFileName() names: the client
// id that identifies this installation, generated once and kept across runs, and the geometry
// of windows, one section per window class ("TFORMMAIN" for TFormMain). The general accessors
// work in the section "COMMON". Every write reaches the disk at once, so there is nothing to
// flush when the store goes away.
//
// The store never shows anything itself: a failure is returned to the caller, and the
// constructor's failure waits in creationError() for the window to show it once.
class TOptionsEngine
{
public:
    // Opens getOptionsFileName() and reads the client id, or makes and stores a new one.
    TOptionsEngine();
    explicit TOptionsEngine(const QString &fileName);

    TOptionsEngine(const TOptionsEngine &) = delete;
    TOptionsEngine &operator=(const TOptionsEngine &) = delete;

    const QString &ClientID() const { return FClientID; }
    // True when the settings held no client id before this start; false when they held one,
    // and also when they held a blank one that could not be replaced.
    bool isFirstInstall() const { return FisFirstInstall; }
    // "Can not create options file: <file>, Need permissions for read and write files." when
    // a new client id could not be stored; empty otherwise. Start-up goes on either way.
    const QString &creationError() const { return FcreationError; }
    // Why the last write failed, naming the file; empty after a write that succeeded.
    const QString &lastError() const { return ini.errorString(); }
    const QString &fileName() const { return ini.fileName(); }

    // base + "-" + addon in lower case, in the style of "client-id".
    static QString getKey(const QString &base, const QString &addon);
    // The window's class name in upper case: "TFORMMAIN" for TFormMain.
    static QString getSection(const QString &className);
    static QString getSection(const QObject &form);

    // Whether keyName is present in "COMMON"; a key with an empty value counts.
    bool isKeyExists(const QString &keyName) const;
    // Nothing to do: values are read from the file on demand.
    void load() {}
    int readInt(const QString &keyName, int defValue) const;
    // defValue only when the key is missing.
    QString readString(const QString &keyName, const QString &defValue) const;
    bool saveInt(const QString &keyName, int value);
    // Rounds to the nearest integer, a half going to the even neighbour: 2.5 -> 2, 3.5 -> 4.
    bool saveInt(const QString &keyName, double value);
    bool saveString(const QString &keyName, const QString &value);
    // Several keys of "COMMON" in one write.
    bool saveStrings(const TIniFile::Entries &entries);
    // Stores the client id if its key has gone missing; the file itself is always up to date.
    bool save();

    // Restores a window's geometry (left, top, width, height) from its section. Returns false
    // and leaves geometry alone unless the section says "exists" (not 0). Missing or
    // non-numeric values take 50, 50, 500, 500; the width's key is spelled "widht".
    bool loadForm(const QString &section, QRect &geometry, bool useSize, bool usePosition) const;
    // Stores a window's geometry under its section in one write, with "exists" = 1.
    bool saveForm(const QString &section, const QRect &geometry, bool useSize, bool usePosition);
    // Whether the window was maximised when it was stored ("maximized" in its section; the
    // geometry is then the one it returns to).
    bool loadFormMaximized(const QString &section) const;
    bool saveFormMaximized(const QString &section, bool maximized);

private:
    void loadClientID();
    static QString generateClientID();

    TIniFile ini;
    QString FClientID;
    bool FisFirstInstall = true;
    QString FcreationError;
};
