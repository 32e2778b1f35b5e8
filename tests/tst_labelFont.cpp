/*
 * Checks how resolveLabelFont answers a requested label family: whether it is installed, which
 * family is drawn and shown, whether it is replaced, and the note for a missing font. Rows whose
 * font situation differs on this machine are skipped. A replaced family must draw all ten digits
 * and not be a symbol family. Repeat lookups must give the same family, even after
 * forgetResolvedLabelFonts. A missing font must render the same picture as the family it is
 * replaced by, and the written SVG must name that family instead.
 */
#include "dialImage.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "fileHelpers.h"
#include "fontNames.h"
#include "gridDrawHelper.h"
#include "labelFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

namespace {

// The family Qt itself would draw for a name.
QString platformMatch(const QString &family)
{
    // QFontInfo reports the family Qt actually matched, passed through withoutFoundry so it
    // compares with plain names.
    return withoutFoundry(QFontInfo(QFont(family)).family());
}

bool drawsDigits(const QString &family)
{
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    // Any of 0 to 9 missing from the raw font makes the family unusable for dial labels.
    for (char c = '0'; c <= '9'; ++c)
        if (!raw.supportsCharacter(QLatin1Char(c)))
            return false;
    return !isSymbolFamily(family);
}

QImage clockImage(const QString &font)
{
    TGridHelper g(200, 200);
    // Takes the first ring of "Clock - 02", swaps in the font, and renders it on a fresh helper at
    // 512 pixels, so two fonts can be compared picture for picture.
    RingDesign design = findDialPreset(QStringLiteral("Clock - 02"))->design.rings.front();
    design.fontName = font;
    applyDesign(design, g);
    return renderDialImage(g, 512);
}

} // namespace

class TestLabelFont : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // What each kind of name draws as. Rows whose situation this machine does not have are
    // skipped; CI installs the fonts that make every row count.
    void familyDrawn_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("installed");
        // "requested": drawn by that name; "fallback": a sans-serif face that draws digits
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("shown");

        QTest::newRow("installed text font") << "DejaVu Sans" << true << "requested"
                                             << "DejaVu Sans";
        QTest::newRow("installed symbol font is the user's choice")
            << "D050000L" << true << "requested"
            << "D050000L";
        QTest::newRow("missing, the platform's substitute stays") << "Arial" << false << "requested"
                                                                  << "Liberation Sans";
        QTest::newRow("missing, answered with a symbol font")
            << "Impact" << false << "fallback" << QString();
        QTest::newRow("missing, answered with a text font")
            << "No Such Face 7" << false << "requested" << QString();
    }
    void familyDrawn()
    {
        QFETCH(QString, requested);
        QFETCH(bool, installed);
        QFETCH(QString, drawn);
        QFETCH(QString, shown);
        // Each skip matches a row to this machine: whether the family is installed, which
        // substitute the platform picks, and whether that substitute is a symbol font.
        if (QFontDatabase::hasFamily(requested) != installed)
            QSKIP("this machine has other fonts");
        if (!shown.isEmpty() && platformMatch(requested) != shown)
            QSKIP("the platform substitutes another family here");
        const bool symbolMatch = isSymbolFamily(platformMatch(requested));
        if (!installed && (drawn == QLatin1String("fallback")) != symbolMatch)
            QSKIP("the platform answers this name differently here");

        const LabelFont font = resolveLabelFont(requested);
        QCOMPARE(font.requested, requested);
        QCOMPARE(font.installed, installed);
        QCOMPARE(font.missing(), !installed);
        if (drawn == QLatin1String("requested")) {
            QCOMPARE(font.family, requested);
            QVERIFY(!font.replaced);
            // With an empty "shown" column, the shown family is whatever the platform matched.
            QCOMPARE(font.shownFamily, shown.isEmpty() ? platformMatch(requested) : shown);
        } else {
            QVERIFY(font.replaced);
            // The replacement is named in the message if it fails the digit check.
            QVERIFY2(drawsDigits(font.family), qPrintable(font.family));
            QCOMPARE(font.shownFamily, font.family);
        }
        // The note is empty exactly when the font is installed.
        QCOMPARE(font.missingNote().isEmpty(), installed);
        if (!installed)
            QCOMPARE(font.missingNote(),
                     QStringLiteral("%1 is not installed here; the labels use %2")
                         .arg(requested, font.shownFamily));
    }

    void answersAreKept()
    {
        const LabelFont first = resolveLabelFont(QStringLiteral("Impact"));
        // Clearing the remembered answers between the two lookups must not change the family
        // chosen.
        forgetResolvedLabelFonts();
        const LabelFont again = resolveLabelFont(QStringLiteral("Impact"));
        QCOMPARE(again.family, first.family);
        QCOMPARE(resolveLabelFont(QStringLiteral("Impact")).family, first.family);
    }

    // The fault as users met it: "Clock - 02" drew its numbers as dingbats where "Impact" is
    // missing and the platform answers it with a symbol font.
    void missingFontDrawsLikeTheFallbackNamed()
    {
        const LabelFont impact = resolveLabelFont(QStringLiteral("Impact"));
        if (!impact.replaced)
            QSKIP("Impact is installed here or the platform's substitute draws text");
        // Rendering with the missing name draws the same pixels as rendering with its replacement
        // named directly.
        QCOMPARE(clockImage(QStringLiteral("Impact")), clockImage(impact.family));
        // What the platform's own answer would have drawn is another picture.
        QVERIFY(clockImage(QStringLiteral("Impact"))
                != clockImage(platformMatch(QStringLiteral("Impact"))));
    }

    void svgNamesTheFamilyDrawn()
    {
        const LabelFont impact = resolveLabelFont(QStringLiteral("Impact"));
        if (!impact.replaced)
            QSKIP("Impact is installed here or the platform's substitute draws text");
        TGridHelper g = dialModel(findDialPreset(QStringLiteral("Clock - 02"))->design);
        const QString path = dir.filePath(QStringLiteral("clock.svg"));
        QString error;
        QVERIFY2(writeDialSvg(g, path, 100, &error), qPrintable(error));
        const QByteArray svg = readFileBytes(path);
        // The SVG carries the replacement family in its font-family attribute, and nowhere names
        // "Impact".
        QVERIFY(svg.contains("font-family=\"" + impact.family.toUtf8() + "\""));
        QVERIFY(!svg.contains("Impact"));
    }
};

// Supplies main() and runs every private slot of TestLabelFont.
QTEST_MAIN(TestLabelFont)
#include "tst_labelFont.moc"
