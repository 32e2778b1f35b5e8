#include "rasterMemo.h"

#include <QImage>

#include <cstring>
#include <functional>
#include <string_view>

namespace {

// Enough for every mark and label of a dense dial on a large screen, twice over.
constexpr std::size_t MaxHeldBytes = std::size_t(64) << 20;

// Rows of an area of a 32-bit image.
class Rows
{
public:
    Rows(const QImage &image, const QRect &area)
        : m_first(image.constBits() + qsizetype(area.top()) * image.bytesPerLine()
                  + qsizetype(area.left()) * 4)
        , m_stride(image.bytesPerLine())
        , m_bytes(std::size_t(area.width()) * 4)
        , m_count(area.height())
    {}
    const uchar *row(int i) const { return m_first + qsizetype(i) * m_stride; }
    std::size_t bytes() const { return m_bytes; }
    int count() const { return m_count; }

private:
    const uchar *m_first;
    qsizetype m_stride;
    std::size_t m_bytes;
    int m_count;
};

void copyOut(const Rows &rows, std::vector<std::uint32_t> &pixels)
{
    pixels.resize(rows.bytes() / 4 * std::size_t(rows.count()));
    auto *to = reinterpret_cast<uchar *>(pixels.data());
    for (int i = 0; i < rows.count(); ++i, to += rows.bytes())
        std::memcpy(to, rows.row(i), rows.bytes());
}

bool sameAs(const Rows &rows, const std::vector<std::uint32_t> &pixels)
{
    const auto *from = reinterpret_cast<const uchar *>(pixels.data());
    for (int i = 0; i < rows.count(); ++i, from += rows.bytes()) {
        if (std::memcmp(from, rows.row(i), rows.bytes()) != 0)
            return false;
    }
    return true;
}

// Whether the drawing left the outermost pixels of its area as they were; sides on the
// image's own edge do not count, as nothing can be drawn beyond them.
bool edgeUntouched(const QImage &image, const QRect &area, const std::vector<std::uint32_t> &before)
{
    const Rows rows(image, area);
    const int w = area.width();
    const int h = area.height();
    auto same = [&](int col, int row) {
        std::uint32_t now;
        std::memcpy(&now, rows.row(row) + qsizetype(col) * 4, 4);
        return before[std::size_t(row) * std::size_t(w) + std::size_t(col)] == now;
    };
    const bool top = area.top() > 0;
    const bool bottom = area.bottom() < image.height() - 1;
    const bool left = area.left() > 0;
    const bool right = area.right() < image.width() - 1;
    for (int col = 0; col < w; ++col) {
        if ((top && !same(col, 0)) || (bottom && !same(col, h - 1)))
            return false;
    }
    for (int row = 0; row < h; ++row) {
        if ((left && !same(0, row)) || (right && !same(w - 1, row)))
            return false;
    }
    return true;
}

} // namespace

void TRasterMemo::beginFrame()
{
    ++m_frame;
    m_counts = {};
    m_pending = -1;
}

void TRasterMemo::endFrame()
{
    bool evicted = false;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        Entry &e = m_entries[std::size_t(i)];
        if (e.live && e.frame < m_frame - 1) {
            e.live = false;
            m_heldBytes -= (e.before.size() + e.after.size()) * 4;
            e.area = QRect();
            m_spare.push_back(i);
            --m_live;
            evicted = true;
        }
    }
    if (evicted)
        rebuildTable();
}

void TRasterMemo::clear()
{
    m_entries.clear();
    m_spare.clear();
    m_table.clear();
    m_live = 0;
    m_pending = -1;
    m_heldBytes = 0;
}

int TRasterMemo::find(std::size_t hash, std::string_view key) const
{
    if (m_table.empty())
        return -1;
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot &s = m_table[slot];
        if (s.index < 0)
            return -1;
        if (s.hash == hash && m_entries[std::size_t(s.index)].key == key)
            return s.index;
    }
}

int TRasterMemo::newEntry()
{
    if (!m_spare.empty()) {
        const int index = m_spare.back();
        m_spare.pop_back();
        return index;
    }
    m_entries.emplace_back();
    return int(m_entries.size()) - 1;
}

void TRasterMemo::insert(int index)
{
    // A rebuild places every live entry, this one too.
    if (std::size_t(m_live) * 2 >= m_table.size()) {
        rebuildTable();
        return;
    }
    const std::size_t hash = m_entries[std::size_t(index)].hash;
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = hash & mask;
    while (m_table[slot].index >= 0)
        slot = (slot + 1) & mask;
    m_table[slot] = {hash, index};
}

void TRasterMemo::rebuildTable()
{
    std::size_t size = 64;
    while (size < std::size_t(m_live) * 4)
        size *= 2;
    m_table.assign(std::max(size, m_table.size()), Slot());
    const std::size_t mask = m_table.size() - 1;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry &e = m_entries[std::size_t(i)];
        if (!e.live)
            continue;
        std::size_t slot = e.hash & mask;
        while (m_table[slot].index >= 0)
            slot = (slot + 1) & mask;
        m_table[slot] = {e.hash, i};
    }
}

int TRasterMemo::lookUp(std::string_view key)
{
    m_pending = -1;
    const std::string_view drawing = key;
    std::size_t hash = std::hash<std::string_view>()(key);
    int index = find(hash, key);
    // The same drawing twice in a frame (the first and last mark of a full circle can fall
    // on one another) is remembered apart, under its key and the how-manieth it is.
    for (int occurrence = 1; index >= 0 && m_entries[std::size_t(index)].frame == m_frame;
         ++occurrence) {
        m_repeated.assign(drawing.data(), drawing.size());
        m_repeated += '#';
        m_repeated += std::to_string(occurrence);
        key = m_repeated;
        hash = std::hash<std::string_view>()(key);
        index = find(hash, key);
    }
    if (index >= 0) {
        m_entries[std::size_t(index)].frame = m_frame;
        return index;
    }
    // Seen for the first time: only noted. What changes from frame to frame (a slider being
    // dragged) is then drawn at little more than its own cost; only what is drawn again is
    // copied and kept.
    index = newEntry();
    Entry &e = m_entries[std::size_t(index)];
    e.key = key;
    e.hash = hash;
    e.live = true;
    e.area = QRect();
    e.before.clear();
    e.after.clear();
    e.frame = m_frame;
    ++m_live;
    insert(index);
    ++m_counts.drawn;
    return -1;
}

bool TRasterMemo::reuse(QImage &image, int index, const QRect &wanted)
{
    Entry &e = m_entries[std::size_t(index)];
    const QRect area = wanted & image.rect();
    if (area.isEmpty() || image.depth() != 32 || qint64(area.width()) * area.height() > MaxArea) {
        m_heldBytes -= (e.before.size() + e.after.size()) * 4;
        e.before.clear();
        e.after.clear();
        e.area = QRect();
        ++m_counts.tooLarge;
        return false;
    }
    const Rows rows(image, area);
    if (e.area == area && sameAs(rows, e.before)) {
        const qsizetype stride = image.bytesPerLine();
        uchar *to = image.bits() + qsizetype(area.top()) * stride + qsizetype(area.left()) * 4;
        const auto *from = reinterpret_cast<const uchar *>(e.after.data());
        for (int i = 0; i < rows.count(); ++i, from += rows.bytes(), to += stride)
            std::memcpy(to, from, rows.bytes());
        ++m_counts.reused;
        return true;
    }
    m_heldBytes -= (e.before.size() + e.after.size()) * 4;
    copyOut(rows, e.before);
    e.after.clear();
    e.area = area;
    m_pending = index;
    return false;
}

void TRasterMemo::remember(const QImage &image)
{
    if (m_pending < 0)
        return;
    Entry &e = m_entries[std::size_t(m_pending)];
    m_pending = -1;
    ++m_counts.drawn;
    const std::size_t bytes = e.before.size() * 8;
    if (!edgeUntouched(image, e.area, e.before) || m_heldBytes + bytes > MaxHeldBytes) {
        // Kept as a key that never matches; forgotten with the other stale ones.
        e.area = QRect();
        e.before.clear();
        return;
    }
    copyOut(Rows(image, e.area), e.after);
    m_heldBytes += bytes;
}
