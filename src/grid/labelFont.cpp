/*
 * Decides which font family labels are drawn with, caches that decision per requested name, and
 * tracks when installed fonts change. resolve checks whether the name is installed and what Qt
 * matches it to. It falls back to the general or sans-serif system font only when the name is
 * missing and the match cannot draw digits and the minus sign. resolveLabelFont fills a
 * mutex-guarded cache on first request; fontsChanged clears it and advances an epoch counter that
 * callers can compare against.
 */
#include "labelFont.h"

#include "fontNames.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QRawFont>

#include <atomic>

namespace {

// What labels are made of today: numbers, maybe negative.
constexpr char16_t LabelCharacters[] = u"0123456789-";

// The family Qt actually draws for a name.
QString matchedFamily(const QFont &font)
{
    return QFontInfo(font).family();
}

bool drawsLabels(const QString &family)
{
    if (family.isEmpty() || isSymbolFamily(family))
        return false;
    // A symbol font can carry glyphs at the digits' code points, so this comes second.
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid())
        return false;
    for (const char16_t c : LabelCharacters) {
        // The literal's terminating zero is part of the array, so c == 0 is skipped.
        if (c && !raw.supportsCharacter(QChar(c)))
            return false;
    }
    return true;
}

QString sansSerifFallback()
{
    QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont hinted;
    hinted.setStyleHint(QFont::SansSerif);
    for (const QFont &font : {general, hinted}) {
        const QString family = matchedFamily(font);
        if (drawsLabels(family))
            return withoutFoundry(family);
    }
    return {};
}

LabelFont resolve(const QString &requested)
{
    LabelFont r;
    r.requested = requested;
    r.family = requested;
    r.installed = !requested.isEmpty() && QFontDatabase::hasFamily(requested);
    const QString matched = matchedFamily(QFont(requested));
    // An installed name is shown as requested; otherwise it is shown as the family the platform
    // substituted.
    r.shownFamily = withoutFoundry(r.installed ? requested : matched);
    if (r.installed || drawsLabels(matched))
        return r;
    const QString fallback = sansSerifFallback();
    // If no candidate draws labels, family stays the requested name and replaced stays false.
    if (fallback.isEmpty())
        return r; // nothing better here: leave it to the platform
    r.family = fallback;
    r.shownFamily = fallback;
    r.replaced = true;
    return r;
}

struct Cache
{
    QMutex mutex;
    QHash<QString, LabelFont> fonts;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

QString LabelFont::missingNote() const
{
    if (!missing())
        return {};
    return QStringLiteral("%1 is not installed here; the labels use %2")
        .arg(requested, shownFamily);
}

LabelFont resolveLabelFont(const QString &requested)
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    auto it = c.fonts.constFind(requested);
    // Resolution happens under the lock, so concurrent first requests for one name resolve it only
    // once.
    if (it == c.fonts.constEnd())
        it = c.fonts.insert(requested, resolve(requested));
    return *it;
}

void forgetResolvedLabelFonts()
{
    Cache &c = cache();
    QMutexLocker lock(&c.mutex);
    c.fonts.clear();
}

namespace {
std::atomic<unsigned> epoch{0};
} // namespace

void fontsChanged()
{
    forgetResolvedLabelFonts();
    ++epoch;
}

unsigned fontEpoch()
{
    return epoch.load();
}

bool isSymbolFamily(const QString &family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}
