// The exact engine's uniform grid of cubic cells. Cells are wider than two ball radii, so two
// balls in cells that are not neighbours (not within one cell along every axis) are more than
// 40 apart and cannot touch before one of them crosses into a new cell. Across x and z the room
// (centres from -300 to 300) has cellSize cells and one open-ended cell on either side for balls
// outside. Upward the room is open: rows are counted from the floor without bound (up to
// rowLimit, beyond which one open row takes everything) and stored modulo gridLayers, so balls
// gridLayers rows apart share a list and are tested for nothing worse than a miss.
#pragma once

#include <cstdint>

#include "physics/contact_times.h"

inline constexpr double cellSize = 44.0;
/// Where the first closed cell starts along x, y and z: the walls x = -300, z = -300 and the floor.
inline constexpr double gridOrigin = -300.0;
/// Open cell, 14 cells of cellSize from -300 to 316, open cell.
inline constexpr int gridColumns = 16;
inline constexpr int gridLayers = 1024;
inline constexpr int rowLimit = 1 << 28;
inline constexpr int gridSlots = gridColumns * gridColumns * gridLayers;

/// Bits of surfacesNear: planes 0 to 4, then pillars 0 to 2.
inline constexpr int surfaceCount = planeCount + pillarCount;

struct Cell {
    int x = 0;   ///< column along x, 0 .. gridColumns - 1
    int row = 0; ///< row along y, -rowLimit .. rowLimit
    int z = 0;   ///< column along z, 0 .. gridColumns - 1
};

/// The cell holding p (a value that is not a number goes to the lowest cell).
Cell cellOf(const Coords& p);

/// Where the cell's ball list is stored: rows taken modulo gridLayers.
inline int cellSlot(const Cell& cell) {
    return ((cell.row & (gridLayers - 1)) * gridColumns + cell.z) * gridColumns + cell.x;
}

/// Bounds of a column along x or z, infinite for the open cells.
double columnLow(int column);
double columnHigh(int column);
/// Bounds of a row along y, infinite for the open rows.
double rowLow(int row);
double rowHigh(int row);

/// Bit s set for every collision surface s (planes, then pillars) that comes within 1 of the
/// cell: a centre in the cell can reach no other before it leaves the cell.
std::uint8_t surfacesNear(const Cell& cell);
