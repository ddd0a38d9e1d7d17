#pragma once
// Near pairs among boxes on the ground plane.
// Needs: the boxes of one moment (axis-aligned, each with an index of the caller's), and once in
// a while the region they are mostly in.
// Gives: every pair of boxes that overlap, each once.
// How: a uniform grid over the region. A box is filed under every cell it covers (a box outside
// the region under the border cells it would cover, which keeps every overlap in a shared
// cell); the cells are filled by a counting sort, touching only the cells in use. A pair is
// tested in each cell both are filed under and reported only in the cell holding the corner
// where their overlap begins (largest left, largest bottom), so once. A box covering more than
// kMaxCells cells is kept aside and tested against every box, which keeps a long wall from
// being filed a hundred times. The cost follows the boxes and their neighbours in the cell.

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
    void file();  // the counting sort of filed_ into cells

    Rect region_{0, 0, 0, 0};
    float cell_ = 1;
    float per_cell_ = 1;  // 1 / cell_
    int columns_ = 1, rows_ = 1;
    std::vector<Entry> boxes_;       // added, in the grid
    std::vector<Entry> aside_;       // added, too large for the grid
    std::vector<uint32_t> cell_of_;  // per filing: its cell
    std::vector<uint32_t> box_of_;   // per filing: its box in boxes_
    std::vector<uint32_t> count_;    // per cell: filings (zero outside file())
    std::vector<uint32_t> start_;    // per cell in use: first of its filings in sorted_
    std::vector<uint32_t> in_use_;   // cells with filings
    std::vector<uint32_t> sorted_;   // boxes_ positions, by cell
};

template <class Visit>
void BoxGrid::for_each_pair(Visit&& visit) {
    file();
    for (uint32_t cell : in_use_) {
        const uint32_t begin = start_[cell], end = begin + count_[cell];
        const int cx = static_cast<int>(cell % static_cast<uint32_t>(columns_));
        const int cy = static_cast<int>(cell / static_cast<uint32_t>(columns_));
        for (uint32_t i = begin; i < end; ++i) {
            const Entry& a = boxes_[sorted_[i]];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Entry& b = boxes_[sorted_[j]];
                if (!a.rect.overlaps(b.rect)) continue;
                if (column(a.rect.left > b.rect.left ? a.rect.left : b.rect.left) != cx ||
                    row(a.rect.bottom > b.rect.bottom ? a.rect.bottom : b.rect.bottom) != cy)
                    continue;  // reported in the cell where the overlap begins
                visit(a.index, b.index);
            }
        }
    }
    for (uint32_t cell : in_use_) count_[cell] = 0;
    for (size_t i = 0; i < aside_.size(); ++i) {
        const Entry& a = aside_[i];
        for (size_t j = i + 1; j < aside_.size(); ++j)
            if (a.rect.overlaps(aside_[j].rect)) visit(a.index, aside_[j].index);
        for (const Entry& b : boxes_)
            if (a.rect.overlaps(b.rect)) visit(a.index, b.index);
    }
}

}  // namespace engine
