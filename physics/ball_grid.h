// The exact engine's uniform grid of cubic cells. Two cells of cellSize span more than two ball
// radii, so two balls whose cells are more than cellReach apart along some axis are more than
// 40 apart and cannot touch before one of them crosses into a new cell: a ball's partners lie
// in the 5 x 5 x 5 cells around its own. (Cells half that wide hold fewer balls that cannot
// touch soon than cells of 40.5 with their 27 neighbours: 42 % less volume to look through.)
// Across x and z the room (centres from -300 to 300) has 30 cells and one open-ended cell on
// either side for balls outside. Upward the room is open: rows are counted from the floor without
// bound (up to rowLimit, beyond which one open row takes everything) and stored modulo
// gridLayers, so balls gridLayers rows apart share a list and are tested for nothing worse than
// a miss.
#pragma once

#include <cstdint>

#include "physics/contact_times.h"

/// Twice this is wider than 40 by far more than the rounding of a centre that has just crossed
/// into a cell.
inline constexpr double cellSize = 20.25;
/// How many cells either way along each axis can hold a partner.
inline constexpr int cellReach = 2;
/// Where the first closed cell starts along x, y and z: the walls x = -300, z = -300 and the floor.
inline constexpr double gridOrigin = -300.0;
/// Open cell, 30 cells of cellSize from -300 to 307.5, open cell: one bit each in a 32-bit mask.
inline constexpr int gridColumns = 32;
inline constexpr int gridLayers = 2048;
inline constexpr int rowLimit = 1 << 28;
inline constexpr int gridSlots = gridColumns * gridColumns * gridLayers;

/// Bits of surfacesNear: planes 0 to 4, pillars 0 to 2, then the planes' backstops 0 to 4.
inline constexpr int surfaceCount = planeCount + pillarCount + planeCount;
/// Where the backstops' bits start.
inline constexpr int firstBackstop = planeCount + pillarCount;

/// No member initializers, as for Coords.
struct Cell {
    int x;   ///< column along x, 0 .. gridColumns - 1
    int row; ///< row along y, -rowLimit .. rowLimit
    int z;   ///< column along z, 0 .. gridColumns - 1
};

/// The cell holding p (a value that is not a number goes to the lowest cell).
Cell cellOf(const Coords& p);

/// Where the line of cells along x at the cell's row and z is stored: rows taken modulo
/// gridLayers.
inline int cellLine(int row, int z) {
    return (row & (gridLayers - 1)) * gridColumns + z;
}

/// Where the cell's ball list is stored.
inline int cellSlot(const Cell& cell) {
    return cellLine(cell.row, cell.z) * gridColumns + cell.x;
}

/// Bounds of a column along x or z, infinite for the open cells.
inline double columnLow(int column) {
    return column == 0 ? -never : gridOrigin + (column - 1) * cellSize;
}
inline double columnHigh(int column) {
    return column == gridColumns - 1 ? never : gridOrigin + column * cellSize;
}
/// Bounds of a row along y, infinite for the open rows.
inline double rowLow(int row) {
    return row == -rowLimit ? -never : gridOrigin + row * cellSize;
}
inline double rowHigh(int row) {
    return row == rowLimit ? never : gridOrigin + (row + 1.0) * cellSize;
}

/// Bit s set for every collision surface s (planes, pillars, backstops) that comes within 1 of
/// the cell: a centre in the cell can reach no other before it leaves the cell.
std::uint16_t surfacesNear(const Cell& cell);
