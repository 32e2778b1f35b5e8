/*
 * Serves as the program's settings store on top of a `TIniFile`. The constructor loads or creates
 * the client id right away, so `isFirstInstall` and `creationError` are settled before any other
 * call. The general read and save methods forward to the ini file with the section COMMON.
 * `loadForm`/`saveForm` and the maximized pair use a per-window section with fixed keys and
 * defaults. Each save is one full rewrite by the ini file, and its result is returned to the
 * caller.
 */
#include "unitOptions.h"
#include "platforms.h"
#include "rounding.h"
#include "trimming.h"

#include <QObject>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace {

const QString CommonSection = QStringLiteral("COMMON");
const QString ClientIdKey = QStringLiteral("client-id");
const QString ExistsKey = QStringLiteral("exists");
const QString LeftKey = QStringLiteral("left");
const QString TopKey = QStringLiteral("top");
// Misspelt, but existing settings files hold it.
const QString WidthKey = QStringLiteral("widht");
const QString HeightKey = QStringLiteral("height");
const QString MaximizedKey = QStringLiteral("maximized");

constexpr int DefaultLeft = 50;
constexpr int DefaultTop = 50;
constexpr int DefaultWidth = 500;
constexpr int DefaultHeight = 500;

// Twenty characters, each drawn from the 36 symbols below.
constexpr int ClientIdLength = 20;
const QString ClientIdAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

} // namespace

TOptionsEngine::TOptionsEngine()
    : TOptionsEngine(getOptionsFileName())
{}

TOptionsEngine::TOptionsEngine(const QString &fileName)
    : ini(fileName)
{
    // Runs during construction, so opening the store can already write the file.
    loadClientID();
}

void TOptionsEngine::loadClientID()
{
    FClientID.clear();
    // A present key, even with an empty value, means this is not a first install.
    if (ini.keyExists(CommonSection, ClientIdKey)) {
        FClientID = ini.readString(CommonSection, ClientIdKey, QString());
        FisFirstInstall = false;
    }
    // A stored id that is blank once trimmed is replaced by a new one.
    if (!trimControlAndBlanks(FClientID).isEmpty())
        return;

    // An id that could not be stored is still used for this run; isFirstInstall keeps the
    // value it had, so the store does not claim a first install it could not record.
    FClientID = generateClientID();
    if (!ini.writeString(CommonSection, ClientIdKey, FClientID)) {
        FcreationError = QStringLiteral("Can not create options file: ") + ini.fileName()
            + QStringLiteral(", Need permissions for read and write files.");
        return;
    }
    FisFirstInstall = true;
}

QString TOptionsEngine::generateClientID()
{
    // The global generator is seeded once by the system and safe to share between threads.
    QRandomGenerator *random = QRandomGenerator::global();
    QString id;
    id.reserve(ClientIdLength);
    for (int i = 0; i < ClientIdLength; ++i)
        id += ClientIdAlphabet.at(random->bounded(int(ClientIdAlphabet.size())));
    return id;
}

QString TOptionsEngine::getKey(const QString &base, const QString &addon)
{
    // `getKey("Client", "ID")` gives `client-id`.
    return (base + QLatin1Char('-') + addon).toLower();
}

QString TOptionsEngine::getSection(const QString &className)
{
    return className.toUpper();
}

QString TOptionsEngine::getSection(const QObject &form)
{
    // `metaObject()` names the object's most-derived class, so a `TFormMain` gives `TFORMMAIN`.
    return getSection(QString::fromLatin1(form.metaObject()->className()));
}

bool TOptionsEngine::isKeyExists(const QString &keyName) const
{
    return ini.keyExists(CommonSection, keyName);
}

int TOptionsEngine::readInt(const QString &keyName, int defValue) const
{
    return ini.readInteger(CommonSection, keyName, defValue);
}

QString TOptionsEngine::readString(const QString &keyName, const QString &defValue) const
{
    return ini.readString(CommonSection, keyName, defValue);
}

bool TOptionsEngine::saveInt(const QString &keyName, int value)
{
    return ini.writeInteger(CommonSection, keyName, value);
}

bool TOptionsEngine::saveInt(const QString &keyName, double value)
{
    return saveInt(keyName, roundHalfEvenToInt(value));
}

bool TOptionsEngine::saveString(const QString &keyName, const QString &value)
{
    return ini.writeString(CommonSection, keyName, value);
}

bool TOptionsEngine::saveStrings(const TIniFile::Entries &entries)
{
    return ini.writeStrings(CommonSection, entries);
}

bool TOptionsEngine::save()
{
    // Rewrites only when the key is gone, for example when the file was deleted or edited during
    // the run. The ini file notices this through its stamp.
    if (!isKeyExists(ClientIdKey) && !FClientID.isEmpty())
        return ini.writeString(CommonSection, ClientIdKey, FClientID);
    return true;
}

bool TOptionsEngine::loadForm(const QString &section, QRect &geometry, bool useSize,
                              bool usePosition) const
{
    // With no `exists` key, or `exists=0`, this returns false and `geometry` is untouched.
    if (!ini.readBool(section, ExistsKey, false))
        return false;
    if (usePosition) {
        // `moveLeft`/`moveTop` keep the size; each coordinate takes its own default.
        geometry.moveLeft(ini.readInteger(section, LeftKey, DefaultLeft));
        geometry.moveTop(ini.readInteger(section, TopKey, DefaultTop));
    }
    if (useSize) {
        // `setWidth`/`setHeight` keep the left and top set above.
        geometry.setWidth(ini.readInteger(section, WidthKey, DefaultWidth));
        geometry.setHeight(ini.readInteger(section, HeightKey, DefaultHeight));
    }
    return true;
}

bool TOptionsEngine::saveForm(const QString &section, const QRect &geometry, bool useSize,
                              bool usePosition)
{
    // `exists` comes first, so it leads a new section. All keys go to `writeStrings` together,
    // giving one rewrite.
    TIniFile::Entries entries{{ExistsKey, QStringLiteral("1")}};
    if (usePosition) {
        entries.append({LeftKey, QString::number(geometry.left())});
        entries.append({TopKey, QString::number(geometry.top())});
    }
    if (useSize) {
        entries.append({WidthKey, QString::number(geometry.width())});
        entries.append({HeightKey, QString::number(geometry.height())});
    }
    return ini.writeStrings(section, entries);
}

bool TOptionsEngine::loadFormMaximized(const QString &section) const
{
    return ini.readBool(section, MaximizedKey, false);
}

bool TOptionsEngine::saveFormMaximized(const QString &section, bool maximized)
{
    // Stored as 1 or 0 through `writeInteger`.
    return ini.writeBool(section, MaximizedKey, maximized);
}
