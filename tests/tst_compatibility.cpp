#include "callLogCanvas.h"
#include "dialDesign.h"
#include "dialOutput.h"
#include "dialPresets.h"
#include "gridDrawHelper.h"
#include "labelFont.h"
#include "projectFile.h"

#include <QtTest>

#include <optional>

// Today's designs must keep giving today's output, byte for byte: the renderer's calls, the
// PNG quorvel-render writes and the saved project. Set QUORVEL_RECORD_GOLDEN to a folder and
// the test writes what this build gives there instead of comparing.

Q_DECLARE_METATYPE(DesignState)

namespace {

const QString GoldenDir = QStringLiteral(QUORVEL_FIXTURES "/golden");
const QString FontsFile = QStringLiteral("png/fonts.txt");

QString recordDir()
{
    return qEnvironmentVariable("QUORVEL_RECORD_GOLDEN");
}

std::optional<QByteArray> readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::optional<QByteArray> golden(const QString &relative)
{
    return readBytes(GoldenDir + u'/' + relative);
}

QString missingGolden(const QString &relative)
{
    return QStringLiteral("no golden file %1; QUORVEL_RECORD_GOLDEN=<folder> records one")
        .arg(relative);
}

void record(const QString &relative, const QByteArray &bytes)
{
    const QString path = QDir(recordDir()).filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(),
             qPrintable(path));
}

// Lines of a golden text for a message, with carriage returns, byte-order marks and a missing
// final line end shown.
QStringList shownLines(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n'))
        lines << QString::fromUtf8(line)
                     .replace(u'\r', QStringLiteral("\\r"))
                     .replace(QChar(0xFEFF), QStringLiteral("\\ufeff"));
    if (lines.last().isEmpty())
        lines.removeLast();
    else
        lines.last() += QStringLiteral(" (no line end)");
    return lines;
}

// Records `now` as the golden text file `relative` in recording mode; otherwise fails unless it
// is that file, naming the first line that differs rather than printing both.
void checkGoldenText(const QString &relative, const QByteArray &now)
{
    if (!recordDir().isEmpty())
        return record(relative, now);
    const std::optional<QByteArray> bytes = golden(relative);
    QVERIFY2(bytes, qPrintable(missingGolden(relative)));
    if (now == *bytes)
        return;
    const QStringList was = shownLines(*bytes);
    const QStringList is = shownLines(now);
    qsizetype line = 0;
    while (line < was.size() && line < is.size() && was[line] == is[line])
        ++line;
    QVERIFY2(line < was.size() || line < is.size(),
             qPrintable(relative + QStringLiteral(": the bytes differ where no line shows it")));
    const auto at = [line](const QStringList &lines) {
        return line < lines.size() ? lines[line] : QStringLiteral("(end of file)");
    };
    QFAIL(qPrintable(QStringLiteral("%1, line %2\n   golden: %3\n   now:    %4")
                         .arg(relative)
                         .arg(line + 1)
                         .arg(at(was), at(is))));
}

// "actPresetClock01=Arial as Liberation Sans": the font each preset's labels were drawn in.
QMap<QString, QString> parseFonts(const QByteArray &bytes)
{
    QMap<QString, QString> fonts;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const ProjectLine entry = splitProjectLine(line);
        fonts.insert(entry.name, entry.value);
    }
    return fonts;
}

QByteArray formatFonts(const QMap<QString, QString> &fonts)
{
    QString text;
    for (auto it = fonts.cbegin(); it != fonts.cend(); ++it)
        text += it.key() + u'=' + it.value() + u'\n';
    return text.toUtf8();
}

// The family the canvas asks for (resolveLabelFont's), and the face the platform draws for it
// where that is another: "Arial" alone would not tell Liberation Sans from Arial itself.
QString labelFace(const QString &requested)
{
    const LabelFont font = resolveLabelFont(requested);
    if (font.shownFamily == font.family)
        return font.family;
    return QStringLiteral("%1 as %2").arg(font.family, font.shownFamily);
}

// Where two images differ, for a message.
QString pixelDifference(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return QStringLiteral("one of them does not decode");
    if (a.size() != b.size())
        return QStringLiteral("their sizes differ");
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 count = 0;
    QPoint first(-1, -1);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if (x.pixel(col, row) != y.pixel(col, row) && count++ == 0)
                first = QPoint(col, row);
    if (count == 0)
        return QStringLiteral("the decoded pixels are the same, only the encoding differs");
    return QStringLiteral("%1 decoded pixels differ, the first at (%2, %3)")
        .arg(count)
        .arg(first.x())
        .arg(first.y());
}

} // namespace

class TestCompatibility : public QObject
{
    Q_OBJECT

    struct NamedDesign
    {
        QString name;
        DesignState state;
    };
    QList<NamedDesign> m_designs;

private slots:
    void initTestCase()
    {
        // The presets as dialModel(design) takes them, then every fixture project loaded over
        // the Default design, as the window loads one.
        // The presets added since use newer parameters; they have no classic output to keep.
        for (int i = 0; i < ClassicPresetCount; ++i) {
            const DialPreset &preset = dialPresets()[i];
            m_designs << NamedDesign{preset.name(), initialDesignState(preset.design)};
        }
        const QDir projects(QStringLiteral(QUORVEL_FIXTURES "/projects"));
        const QFileInfoList files = projects.entryInfoList({QStringLiteral("*.kvorn")}, QDir::Files,
                                                           QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QFileInfo &file : files) {
            QStringList lines;
            QString error;
            QVERIFY2(readProjectFile(file.filePath(), &lines, &error), qPrintable(error));
            DesignState state = initialDesignState(defaultDialPreset().design);
            applyProjectLines(lines, state);
            m_designs << NamedDesign{file.completeBaseName(), state};
        }
        if (!recordDir().isEmpty())
            qInfo("recording golden files into %s instead of comparing", qPrintable(recordDir()));
    }

    void callLogs_data()
    {
        QTest::addColumn<QString>("logName");
        QTest::addColumn<DesignState>("state");
        QTest::addColumn<QSize>("size");
        // A wide area, as the window's, where the shorter side sets the dial; and the square of
        // the largest "Export: PNG" item.
        for (const QSize size : {QSize(900, 550), QSize(2048, 2048)})
            for (const NamedDesign &d : m_designs) {
                const QString tag
                    = QStringLiteral("%1-%2x%3").arg(d.name).arg(size.width()).arg(size.height());
                QTest::newRow(qPrintable(tag)) << tag << d.state << size;
            }
    }

    void callLogs()
    {
        QFETCH(QString, logName);
        QFETCH(DesignState, state);
        QFETCH(QSize, size);
        TGridHelper grid = dialModel(state);
        grid.updateSize(float(size.width()), float(size.height()));
        CallLogCanvas canvas;
        grid.draw(canvas);
        checkGoldenText(QStringLiteral("calls/%1.log").arg(logName),
                        (canvas.calls.join(u'\n') + u'\n').toUtf8());
    }

    void presetPngs_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < ClassicPresetCount; ++i)
            QTest::newRow(dialPresets()[i].actionName) << i;
    }

    void presetPngs()
    {
        QFETCH(int, index);
        const DialPreset &preset = dialPresets()[index];
        // quorvel-render --preset "<caption>" --size 1024: the Default design it starts with,
        // then the preset.
        const DesignState state = designStateAfter(initialDesignState(defaultDialPreset().design),
                                                   preset.design);
        const TGridHelper model = dialModel(state);
        const QString face = labelFace(model.labelsFontName());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("dial.png"));
        DialOutputOptions options;
        options.pixels = 1024;
        QString error;
        QVERIFY2(writeDialFile(model, path, options, &error), qPrintable(error));
        const QByteArray now = readBytes(path).value_or(QByteArray());

        const QString relative = QStringLiteral("png/%1.png").arg(preset.name());
        if (!recordDir().isEmpty()) {
            record(relative, now);
            QMap<QString, QString> fonts = parseFonts(
                readBytes(QDir(recordDir()).filePath(FontsFile)).value_or(QByteArray()));
            fonts.insert(preset.name(), face);
            return record(FontsFile, formatFonts(fonts));
        }
        const QString recorded
            = parseFonts(golden(FontsFile).value_or(QByteArray())).value(preset.name());
        QVERIFY2(!recorded.isEmpty(), qPrintable(missingGolden(FontsFile)));
        if (face != recorded)
            QSKIP(
                qPrintable(QStringLiteral("%1: the labels draw in %2 here, in the golden PNG in %3")
                               .arg(preset.name(), face, recorded)));
        const std::optional<QByteArray> bytes = golden(relative);
        QVERIFY2(bytes, qPrintable(missingGolden(relative)));
        if (now != *bytes)
            QFAIL(qPrintable(
                QStringLiteral("%1: the PNG's bytes differ; %2")
                    .arg(relative,
                         pixelDifference(QImage::fromData(now), QImage::fromData(*bytes)))));
    }

    void savedBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DesignState>("state");
        for (const NamedDesign &d : m_designs)
            QTest::newRow(qPrintable(d.name)) << d.name << d.state;
    }

    void savedBytes()
    {
        QFETCH(QString, name);
        QFETCH(DesignState, state);
        checkGoldenText(QStringLiteral("saved/%1.%2").arg(name, QLatin1String(ProjectFileSuffix)),
                        encodeProjectText(projectLines(state.design)));
    }
};

QTEST_MAIN(TestCompatibility)
#include "tst_compatibility.moc"
