#include "physics/ball_grid.h"

#include <cmath>

namespace {

constexpr int closedColumns = gridColumns - 2;
// How far beyond a cell a surface still counts as near: far above the rounding of a centre that
// has just crossed into the cell.
constexpr double nearMargin = 1.0;

int columnOf(double coordinate) {
    const double q = (coordinate - gridOrigin) / cellSize;
    if (!(q >= 0.0)) {
        return 0;
    }
    if (q >= closedColumns) {
        return gridColumns - 1;
    }
    return 1 + static_cast<int>(q);
}

// Smallest and largest of n (x - q) over x in [low, high]; 0 when n is 0, whatever the bounds.
void termRange(double n, double low, double high, double q, double& smallest, double& largest) {
    if (n == 0.0) {
        return;
    }
    const double a = n * (low - q);
    const double b = n * (high - q);
    smallest += a < b ? a : b;
    largest += a < b ? b : a;
}

} // namespace

Cell cellOf(const Coords& p) {
    Cell cell{};
    cell.x = columnOf(p.x);
    cell.z = columnOf(p.z);
    const double q = (p.y - gridOrigin) / cellSize;
    if (!(q > -rowLimit)) {
        cell.row = -rowLimit;
    } else if (q >= rowLimit) {
        cell.row = rowLimit;
    } else {
        int row = static_cast<int>(q);
        if (row > q) {
            --row;
        }
        cell.row = row;
    }
    return cell;
}

// Whether the plane passes within the box low .. high.
bool planeNear(const BoundaryPlane& plane, const double* low, const double* high) {
    double smallest = 0.0;
    double largest = 0.0;
    termRange(plane.normal.x_, low[0], high[0], plane.point.x_, smallest, largest);
    termRange(plane.normal.y_, low[1], high[1], plane.point.y_, smallest, largest);
    termRange(plane.normal.z_, low[2], high[2], plane.point.z_, smallest, largest);
    return !(smallest > 0.0) && !(largest < 0.0);
}

std::uint16_t surfacesNear(const Cell& cell) {
    const double low[3] = {columnLow(cell.x) - nearMargin, rowLow(cell.row) - nearMargin,
                           columnLow(cell.z) - nearMargin};
    const double high[3] = {columnHigh(cell.x) + nearMargin, rowHigh(cell.row) + nearMargin,
                            columnHigh(cell.z) + nearMargin};
    std::uint16_t near = 0;
    for (int s = 0; s < planeCount; ++s) {
        if (planeNear(planes[s], low, high)) {
            near |= static_cast<std::uint16_t>(1u << s);
        }
        if (planeNear(backstopOf(planes[s]), low, high)) {
            near |= static_cast<std::uint16_t>(1u << (firstBackstop + s));
        }
    }
    const bool open =
        !(std::fabs(low[0]) < never && std::fabs(high[0]) < never && std::fabs(low[1]) < never &&
          std::fabs(high[1]) < never && std::fabs(low[2]) < never && std::fabs(high[2]) < never);
    // The sphere around the cell: its centre's distance from the axis against the radius plus
    // the sphere's.
    const Coords centre{0.5 * (low[0] + high[0]), 0.5 * (low[1] + high[1]),
                        0.5 * (low[2] + high[2])};
    const Coords half{0.5 * (high[0] - low[0]), 0.5 * (high[1] - low[1]), 0.5 * (high[2] - low[2])};
    const double reach = std::sqrt(dot(half, half));
    for (int s = 0; s < pillarCount; ++s) {
        const Pillar& pillar = pillars[s];
        bool isNear = open;
        if (!open) {
            const Coords a{pillar.direction.x_, pillar.direction.y_, pillar.direction.z_};
            const Coords w = centre - Coords{pillar.point.x_, pillar.point.y_, pillar.point.z_};
            const double along = dot(w, a);
            const Coords off{w.x - a.x * along, w.y - a.y * along, w.z - a.z * along};
            // Not "greater than": a distance that is not a number keeps the pillar.
            isNear = !(std::sqrt(dot(off, off)) > pillar.radius + reach);
        }
        if (isNear) {
            near |= static_cast<std::uint16_t>(1u << (planeCount + s));
        }
    }
    return near;
}
