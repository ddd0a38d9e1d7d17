/*
 * Sizes the grid, collects boxes and sorts them into cells for the queries in the header. add()
 * only notes the cells a box covers and clears filed_; the next query calls file(), which sorts
 * all gridded boxes anew.
 */
#include "engine/box_grid.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

void BoxGrid::reset(const Rect& region, float min_cell) {
    assert(min_cell > 0);
    region_ = region;
    const float width = std::max(region.right - region.left, min_cell);
    const float height = std::max(region.top - region.bottom, min_cell);
    // A region 512 wide with min_cell 2 gets cells of 4, as 512 / 128 is 4; one 100 wide keeps 2
    // and has 50 columns.
    cell_ = std::max({min_cell, width / kMaxSide, height / kMaxSide});
    per_cell_ = 1 / cell_;
    columns_ = std::clamp(static_cast<int>(std::ceil(width / cell_)), 1, kMaxSide);
    rows_ = std::clamp(static_cast<int>(std::ceil(height / cell_)), 1, kMaxSide);
    // Old cell numbers may lie beyond the new count_, and clear() below would write through them.
    in_use_.clear();
    count_.assign(static_cast<size_t>(columns_ * rows_), 0);
    start_.assign(count_.size(), 0);
    clear();
}

void BoxGrid::clear() {
    for (uint32_t cell : in_use_) count_[cell] = 0;
    in_use_.clear();
    boxes_.clear();
    aside_.clear();
    filed_ = true;
}

int BoxGrid::column(float x) const {
    // Truncation is the floor from 1 up; below 1, and a NaN, it is the first cell.
    const float at = (x - region_.left) * per_cell_;
    // Compared as floats first, since converting one too large for an int is undefined.
    if (!(at >= 1)) return 0;
    return at >= static_cast<float>(columns_ - 1) ? columns_ - 1 : static_cast<int>(at);
}

int BoxGrid::row(float y) const {
    // Truncation is the floor from 1 up; below 1, and a NaN, it is the first cell.
    const float at = (y - region_.bottom) * per_cell_;
    if (!(at >= 1)) return 0;
    return at >= static_cast<float>(rows_ - 1) ? rows_ - 1 : static_cast<int>(at);
}

void BoxGrid::add(uint32_t index, const Rect& r) {
    // A box of 8 by 8 cells makes 64 and is still gridded; 9 by 8 makes 72 and goes aside.
    const int x0 = column(r.left), x1 = column(r.right), y0 = row(r.bottom), y1 = row(r.top);
    const Entry e{index,
                  r,
                  static_cast<uint16_t>(x0),
                  static_cast<uint16_t>(x1),
                  static_cast<uint16_t>(y0),
                  static_cast<uint16_t>(y1)};
    ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells ? aside_ : boxes_).push_back(e);
    filed_ = false;
}

void BoxGrid::file() {
    // A leftover count would keep its cell out of in_use_ below.
    for (uint32_t cell : in_use_) count_[cell] = 0;
    cell_of_.clear();
    box_of_.clear();
    in_use_.clear();
    for (uint32_t b = 0; b < boxes_.size(); ++b) {
        const Entry& e = boxes_[b];
        for (int y = e.y0; y <= e.y1; ++y)
            for (int x = e.x0; x <= e.x1; ++x) {
                const uint32_t cell = static_cast<uint32_t>(y * columns_ + x);
                if (count_[cell]++ == 0) in_use_.push_back(cell);
                cell_of_.push_back(cell);
                box_of_.push_back(b);
            }
    }
    uint32_t next = 0;
    // Box 0 in cells 5 and 6 and box 1 in cell 5 give counts 2 and 1, starts 0 and 2, and sorted_
    // 0, 1, 0.
    for (uint32_t cell : in_use_) {
        start_[cell] = next;
        next += count_[cell];
        count_[cell] = 0;  // counts again as the cell fills
    }
    sorted_.resize(next);
    for (size_t f = 0; f < cell_of_.size(); ++f) {
        const uint32_t cell = cell_of_[f];
        sorted_[start_[cell] + count_[cell]++] = box_of_[f];
    }
    filed_ = true;
}

}  // namespace engine
