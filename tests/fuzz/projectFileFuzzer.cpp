// Feeds arbitrary bytes to the project-file reader: it must never crash, the reading the window
// and the command line share (over a design state) must give the same design and a dial that
// draws it (every ring, on a canvas that records the calls), and whatever design it reads must
// survive being written and read again unchanged (a font name with unpaired UTF-16 surrogates
// excepted: no encoding can hold those). Each line given as a --set must not crash, nor must the
// pointer's angle table. The strict check of single values must never crash either, and must
// take every value a file is written with (but for lists kept as typed), or --set could not
// repeat what a saved file holds; no text read holds a control character. Naming the lines not
// understood and checking what the design cannot hold must never crash, and a file written from a
// design state must draw in the font that state draws in. Logos are decoded (external references
// in SVGs dropped, pictures within the design's pixels), and an SVG without its external
// references has none left.

#include "designCheck.h"
#include "dialScene.h"
#include "faceLogo.h"
#include "gaugeSet.h"
#include "gridDrawHelper.h"
#include "labelRounding.h"
#include "projectFile.h"
#include "recordingCanvas.h"
#include "scaleFormat.h"
#include "trimming.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    const QStringList lines = decodeProjectText(bytes);
    DesignState set = initialDesignState(DialDesign());
    for (const QString &line : lines) {
        const ProjectLine entry = splitProjectLine(line);
        const ParsedKey key = parseDialKey(entry.name);
        if (key.parameter && key.index >= 0)
            checkProjectValue({key.parameter, key.index}, entry.value, nullptr);
        checkSetting(line, nullptr);
        applySetting(line, set, nullptr);
    }
    // The whole text as one list, far longer than any line: the limits must hold.
    const QStringList items = parseTextList(lines.join(u'\n'));
    if (items.size() > MaxTextItems)
        std::abort();
    for (const QString &item : items)
        if (item.size() > MaxTextItemLength)
            std::abort();

    DialDesign design;
    applyProjectLines(lines, design);

    DesignState state = initialDesignState(DialDesign());
    applyProjectLines(lines, state);
    if (state.design != design)
        std::abort();
    TDialScene scene = dialScene(state);
    if (scene.ringCount() != ringCount(design) || ringCount(design) > MaxRings)
        std::abort();
    // The labels are always drawn in some font: a blank name never replaces one.
    if (scene.ring(0).labelsFontName() != state.labelFont
        || trimControlAndBlanks(state.labelFont).isEmpty())
        std::abort();
    for (int i = 0; i < scene.ringCount(); ++i)
        if (trimControlAndBlanks(scene.ring(i).labelsFontName()).isEmpty())
            std::abort();
    scene.scaleWarning();
    scene.logoWarning();
    // A logo's images were decoded building the scene; what an SVG keeps of itself refers to
    // nothing outside it.
    for (const LogoDesign &logo : state.design.logos) {
        const std::optional<QByteArray> bytes = logoBytes(logo.data);
        if (!bytes || bytes->size() > MaxLogoBytes)
            continue;
        QStringList dropped;
        const QByteArray own = svgWithoutOutsideReferences(*bytes, &dropped);
        svgWithoutOutsideReferences(own, &dropped);
        if (!dropped.isEmpty())
            std::abort();
    }
    if (unreadProjectLines(lines).size() > lines.size())
        std::abort();
    for (int i = 0; i < scene.ringCount(); ++i) {
        labelRoundingText(checkLabelRounding(scene.ring(i)));
        linkProblem(design, i);
        extraBandsProblem(design, i);
    }
    // Every ring drawn, on a canvas that measures text without fonts, the pointer too.
    scene.updateSize(400, 400);
    scene.setPointerPreview(true);
    RecordingCanvas canvas;
    scene.draw(canvas);
    // The pointer's angle table stays bounded and rises by value.
    if (scene.pointer().shape != PointerShape::None) {
        const auto angles = gaugeAngles(scene);
        for (qsizetype i = 1; i < angles.size(); ++i)
            if (!(angles.at(i).first > angles.at(i - 1).first))
                std::abort();
    }

    // Band, value and label lists, calibration tables and logos are kept as typed, items the
    // drawing skips or cuts and images it cannot read included; the strict check refuses
    // those on purpose. Other texts are read without control characters and within their
    // limits, so the check takes them.
    for (const DialParameter *p : projectFileOrder()) {
        const bool keptAsTyped = p->kind == ValueKindId::BandList
            || p->kind == ValueKindId::NumberList || p->kind == ValueKindId::PointTable
            || p->kind == ValueKindId::ImageData || p->kind == ValueKindId::TextList;
        for (int i = 0; i < itemCount(design, p->item); ++i) {
            const QString written = projectValueText(*p, design, i);
            if (!keptAsTyped && !checkProjectValue({p, i}, written, nullptr))
                std::abort();
            // No text a design reads holds a control character.
            if (p->kind == ValueKindId::TextList && holdsControlCharacter(written))
                std::abort();
        }
    }
    for (const RingDesign &ring : design.rings)
        if (QString::fromUtf8(ring.fontName.toUtf8()) != ring.fontName)
            return 0;

    DesignState fresh = initialDesignState(DialDesign());
    applyProjectLines(decodeProjectText(encodeProjectText(projectLines(state))), fresh);
    if (fresh.labelFont != state.labelFont)
        std::abort();

    DialDesign again;
    // An empty font writes no line, so carry it over.
    again.rings.front().fontName = design.rings.front().fontName;
    applyProjectLines(decodeProjectText(encodeProjectText(projectLines(design))), again);
    if (again != design)
        std::abort();
    return 0;
}
