#pragma once
// Near pairs among boxes on the ground plane.
// Needs: the boxes of one moment (axis-aligned, each with an index of the caller's), and once in
// a while the region they are mostly in.
// Gives: every pair of boxes that overlap, each once; and for a box asked about, every box
// that overlaps it, each once.
// How: a uniform grid over the region. A box is filed under every cell it covers (a box outside
// the region under the border cells it would cover, which keeps every overlap in a shared
// cell); the cells are filled by a counting sort, touching only the cells in use, at the first
// question after boxes were added, and stay filled until cleared. A pair is tested in each cell
// both are filed under and reported only in the cell holding the corner where their overlap
// begins (largest left, largest bottom), so once; a box asked about is treated the same way. A
// box covering more than kMaxCells cells is kept aside and tested against every box, which
// keeps a long wall from being filed a hundred times. The cost follows the boxes and their
// neighbours in the cell.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class BoxGrid {
  public:
    struct Rect {
        float left, right, bottom, top;
        bool overlaps(const Rect& o) const {
            return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
        }
    };

    // Cells at least `min_cell` wide over `region`, at most kMaxSide to a side; forgets the boxes.
    void reset(const Rect& region, float min_cell);
    void clear();                             // forgets the boxes, keeps the cells
    void add(uint32_t index, const Rect& r);  // a box; indices need not be dense nor ordered
    // Calls visit(index_a, index_b) once for every pair of added boxes that overlap.
    template <class Visit>
    void for_each_pair(Visit&& visit);
    // Calls visit(index) once for every added box that overlaps `r`.
    template <class Visit>
    void for_each_overlapping(const Rect& r, Visit&& visit);

    static constexpr int kMaxSide = 128;
    static constexpr int kMaxCells = 64;

  private:
    struct Entry {
        uint32_t index;
        Rect rect;
        uint16_t x0, x1, y0, y1;  // the cells it covers, ends included
    };
    int column(float x) const;
    int row(float y) const;
    void file();  // the counting sort of boxes_ into cells
    bool reported_here(const Rect& a, const Rect& b, int cx, int cy) const {
        return column(a.left > b.left ? a.left : b.left) == cx &&
               row(a.bottom > b.bottom ? a.bottom : b.bottom) == cy;
    }

    bool filed_ = true;  // the cells hold every box of boxes_

    Rect region_{0, 0, 0, 0};
    float cell_ = 1;
    float per_cell_ = 1;  // 1 / cell_
    int columns_ = 1, rows_ = 1;
    std::vector<Entry> boxes_;       // added, in the grid
    std::vector<Entry> aside_;       // added, too large for the grid
    std::vector<uint32_t> cell_of_;  // per filing: its cell
    std::vector<uint32_t> box_of_;   // per filing: its box in boxes_
    std::vector<uint32_t> count_;    // per cell: filings (zero for a cell not in use)
    std::vector<uint32_t> start_;    // per cell in use: first of its filings in sorted_
    std::vector<uint32_t> in_use_;   // cells with filings
    std::vector<uint32_t> sorted_;   // boxes_ positions, by cell
};

template <class Visit>
void BoxGrid::for_each_pair(Visit&& visit) {
    if (!filed_) file();
    for (uint32_t cell : in_use_) {
        const uint32_t begin = start_[cell], end = begin + count_[cell];
        const int cx = static_cast<int>(cell % static_cast<uint32_t>(columns_));
        const int cy = static_cast<int>(cell / static_cast<uint32_t>(columns_));
        for (uint32_t i = begin; i < end; ++i) {
            const Entry& a = boxes_[sorted_[i]];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Entry& b = boxes_[sorted_[j]];
                if (a.rect.overlaps(b.rect) && reported_here(a.rect, b.rect, cx, cy))
                    visit(a.index, b.index);
            }
        }
    }
    for (size_t i = 0; i < aside_.size(); ++i) {
        const Entry& a = aside_[i];
        for (size_t j = i + 1; j < aside_.size(); ++j)
            if (a.rect.overlaps(aside_[j].rect)) visit(a.index, aside_[j].index);
        for (const Entry& b : boxes_)
            if (a.rect.overlaps(b.rect)) visit(a.index, b.index);
    }
}

template <class Visit>
void BoxGrid::for_each_overlapping(const Rect& r, Visit&& visit) {
    if (!filed_) file();
    const int x0 = column(r.left), x1 = column(r.right), y0 = row(r.bottom), y1 = row(r.top);
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const uint32_t cell = static_cast<uint32_t>(cy * columns_ + cx);
            const uint32_t begin = start_[cell], end = begin + count_[cell];
            for (uint32_t i = begin; i < end; ++i) {
                const Entry& b = boxes_[sorted_[i]];
                if (r.overlaps(b.rect) && reported_here(r, b.rect, cx, cy)) visit(b.index);
            }
        }
    for (const Entry& b : aside_)
        if (r.overlaps(b.rect)) visit(b.index);
}

}  // namespace engine
