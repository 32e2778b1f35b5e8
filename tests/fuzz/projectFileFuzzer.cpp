// Feeds arbitrary bytes to the project-file reader: it must never crash, the command line's
// reading into a model must give the same design, and whatever design it reads must survive
// being written and read again unchanged (a font name with unpaired UTF-16 surrogates
// excepted: no encoding can hold those).

#include "gridDrawHelper.h"
#include "projectFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    const QStringList lines = decodeProjectText(bytes);
    DialDesign design;
    applyProjectLines(lines, design);

    DialDesign viaModel;
    TGridHelper grid(100, 100);
    applyProjectToModel(lines, viaModel, grid);
    if (viaModel != design)
        std::abort();

    if (QString::fromUtf8(design.fontName.toUtf8()) != design.fontName)
        return 0;

    DialDesign again;
    again.fontName = design.fontName; // an empty font writes no line, so carry it over
    applyProjectLines(decodeProjectText(encodeProjectText(projectLines(design))), again);
    if (again != design)
        std::abort();
    return 0;
}
