#pragma once

#include <QRect>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QImage;

// Remembers what each small drawing did to the pixels beneath it, so that drawing the same
// thing again over the same pixels copies the remembered result instead of rasterising it
// again. A drawing is looked up by everything that decides its pixels (its key) and reused
// only where the pixels it would draw over are exactly those it was first drawn over, so a
// reused result is the one drawing gives, to the bit.
//
// A window keeps one between paints: a repaint of an unchanged dial, or of one where only some
// marks or labels changed, rasterises only what changed. The memory it keeps is reused from
// frame to frame, so a redraw in which everything changed costs little more than drawing.
class TRasterMemo
{
public:
    // Drawings covering more pixels than this are drawn every time: copying them costs about
    // as much as drawing them.
    static constexpr int MaxArea = 128 * 128;

    struct Counts
    {
        int reused = 0;
        int drawn = 0;
        int tooLarge = 0; // or off the image: drawn every time
    };

    // A frame is one redraw; results not used in the last two frames are forgotten.
    void beginFrame();
    void endFrame();

    // Puts the drawing `key` on `image`: copies its remembered result when the pixels it
    // covers are those it was drawn over, else calls `draw` and remembers what it did.
    // `areaOf()` gives, in the image's pixels, an area holding every pixel the drawing may
    // change (asked only for drawings seen before); a drawing seen to change the outermost
    // pixels of its area is not remembered.
    template <class Area, class Draw>
    void paint(QImage &image, std::string_view key, Area &&areaOf, Draw &&draw)
    {
        const int index = lookUp(key);
        if (index < 0 || !reuse(image, index, areaOf())) {
            draw();
            remember(image);
        }
    }

    // Counts of the current or the last frame.
    Counts counts() const { return m_counts; }
    // Bytes of pixels held.
    std::size_t heldBytes() const { return m_heldBytes; }
    void clear();

private:
    struct Entry
    {
        std::string key;
        std::size_t hash = 0;
        QRect area;
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
        int frame = 0;
        bool live = false;
    };

    struct Slot
    {
        std::size_t hash = 0;
        int index = -1; // into m_entries; -1 for an empty slot
    };

    // The entry of a drawing seen before, or -1 for one seen now for the first time.
    int lookUp(std::string_view key);
    bool reuse(QImage &image, int index, const QRect &area);
    void remember(const QImage &image);
    int find(std::size_t hash, std::string_view key) const;
    int newEntry();
    void insert(int index);
    void rebuildTable();

    std::vector<Entry> m_entries; // live ones and spares whose buffers are kept for reuse
    std::vector<int> m_spare;
    std::vector<Slot> m_table; // open addressing, kept at most half full
    int m_live = 0;
    int m_pending = -1; // the entry being drawn when reuse() declined
    std::string m_repeated;
    int m_frame = 0;
    std::size_t m_heldBytes = 0;
    Counts m_counts;
};
