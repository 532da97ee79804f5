// The exact engine's uniform grid of cubic cells, which holds each ball at its anchor: the
// point where the engine last listed its neighbours. A ball stays within anchorRadius of its
// anchor until it is listed again, so two balls whose anchors lie neighbourDistance or more
// apart cannot touch before then; two cells of cellSize span more than neighbourDistance, so a
// ball's neighbours lie in the 5 x 5 x 5 cells around its anchor's cell.
// Across x and z the room (centres from -300 to 300) has 20 cells and then more, to 615, with
// one open-ended cell on either side for balls outside. Upward the room is open: rows are
// counted from the floor without bound (up to rowLimit, beyond which one open row takes
// everything) and stored modulo gridLayers, so anchors gridLayers rows apart share a list and
// are tested for nothing worse than their distance.
#pragma once

#include <cstdint>

#include "physics/contact_times.h"

/// How far a ball may move from its anchor before its neighbours are listed again. Larger: fewer
/// listings, longer lists (at 10 a ball in the generated scenes lists about 9 neighbours).
inline constexpr double anchorRadius = 10.0;
/// Anchors closer than this are neighbours: two radii of 20, the anchors' spheres, and room for
/// the rounding of the positions and of the sphere's exit time.
inline constexpr double neighbourDistance = touchDistance + 2.0 * anchorRadius + 2e-6;
/// Twice this is wider than neighbourDistance by far more than the rounding of a cell's bounds.
inline constexpr double cellSize = 30.5;
/// How many cells either way along each axis can hold a neighbour.
inline constexpr int cellReach = 2;
/// Where the first closed cell starts along x, y and z: the walls x = -300, z = -300 and the floor.
inline constexpr double gridOrigin = -300.0;
/// Open cell, 30 cells of cellSize from -300 to 615, open cell: one bit each in a 32-bit mask.
inline constexpr int gridColumns = 32;
/// Layers stored: 31,232 high, above the largest generated stack (about 24,500).
inline constexpr int gridLayers = 1024;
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

/// Bit s set for every collision surface s (planes, pillars, backstops) that comes within
/// anchorRadius + 1 of the cell: a ball anchored in the cell can reach no other before it is
/// anchored again.
std::uint16_t surfacesNear(const Cell& cell);
