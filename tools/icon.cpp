#include "tools/icon.h"

#include "tools/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t iconSize = 256;

// The ball, in pixels from the top left. The gap below it holds the shadow.
constexpr double ballX = 128.0;
constexpr double ballY = 116.0;
constexpr double ballRadius = 106.0;

constexpr double shadowX = 128.0;
constexpr double shadowY = 232.0;
constexpr double shadowRadiusX = 84.0;
constexpr double shadowRadiusY = 14.0;
constexpr double shadowOpacity = 0.35;

struct Rgb {
    double r, g, b;
};

// The first ball's red, a little dimmed so the lit side is not clipped flat.
constexpr Rgb ballColour{0.86, 0.08, 0.06};

struct Direction {
    double x, y, z;
};

Direction normalised(Direction d) {
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / length, d.y / length, d.z / length};
}

double dot(const Direction& a, const Direction& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Screen axes: x right, y up, z towards the viewer.
const Direction light = normalised({-0.5, 0.6, 0.62});
const Direction halfway = normalised({light.x, light.y, light.z + 1.0});
const Direction bounce = normalised({0.0, -1.0, 0.3});

// The ball's colour at (px, py), which must be inside its outline: ambient, diffuse, a faint
// light bounced from the ground and a white Blinn highlight.
Rgb shadeBall(double px, double py) {
    const double nx = (px - ballX) / ballRadius;
    const double ny = (ballY - py) / ballRadius;
    const Direction normal{nx, ny, std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny))};
    const double diffuse = std::max(0.0, dot(normal, light));
    const double bounced = std::max(0.0, dot(normal, bounce));
    const double highlight = 0.85 * std::pow(std::max(0.0, dot(normal, halfway)), 48.0);
    const double k = 0.12 + 0.88 * diffuse + 0.15 * bounced;
    return {ballColour.r * k + highlight, ballColour.g * k + highlight,
            ballColour.b * k + highlight};
}

bool insideBall(double px, double py) {
    const double dx = px - ballX;
    const double dy = py - ballY;
    return dx * dx + dy * dy <= ballRadius * ballRadius;
}

// Opacity of the shadow at elliptic distance t (0 at its centre, 1 at its edge).
double shadowAlpha(double t) {
    if (t >= 1.0) {
        return 0.0;
    }
    const double fade = 1.0 - t * t;
    return shadowOpacity * fade * fade;
}

double shadowDistance(double px, double py) {
    const double dx = (px - shadowX) / shadowRadiusX;
    const double dy = (py - shadowY) / shadowRadiusY;
    return std::sqrt(dx * dx + dy * dy);
}

std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::string hexColour(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", toByte(c.r), toByte(c.g), toByte(c.b));
    return text;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

RgbaPicture makeIconPicture() {
    RgbaPicture picture;
    picture.width = iconSize;
    picture.height = iconSize;
    picture.rgba.assign(std::size_t{iconSize} * iconSize * 4, 0);
    // 4 x 4 samples per pixel give the outline a smooth edge; colours are summed premultiplied.
    constexpr int samples = 4;
    for (std::uint32_t y = 0; y < iconSize; ++y) {
        for (std::uint32_t x = 0; x < iconSize; ++x) {
            Rgb sum{0.0, 0.0, 0.0};
            double alpha = 0.0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples;
                    const double py = y + (sy + 0.5) / samples;
                    if (insideBall(px, py)) {
                        const Rgb c = shadeBall(px, py);
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                        alpha += 1.0;
                    } else {
                        alpha += shadowAlpha(shadowDistance(px, py)); // black: adds no colour
                    }
                }
            }
            const std::size_t at = (std::size_t{y} * iconSize + x) * 4;
            if (alpha > 0.0) {
                picture.rgba[at] = toByte(sum.r / alpha);
                picture.rgba[at + 1] = toByte(sum.g / alpha);
                picture.rgba[at + 2] = toByte(sum.b / alpha);
            }
            picture.rgba[at + 3] = toByte(alpha / (samples * samples));
        }
    }
    return picture;
}

std::string makeIconSvg() {
    // Rings of equal colour round the highlight, out to the far side of the outline: the
    // shading's iso-lines are nearly such circles. Each stop takes the shading on the ray from
    // the highlight through the centre, where the shadow is deepest.
    const double focusX = ballX + ballRadius * halfway.x;
    const double focusY = ballY - ballRadius * halfway.y;
    const double offCentre = std::hypot(ballX - focusX, ballY - focusY);
    const double reach = offCentre + ballRadius;
    const double awayX = (ballX - focusX) / offCentre;
    const double awayY = (ballY - focusY) / offCentre;

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\">\n"
                      "  <defs>\n";
    svg += "    <radialGradient id=\"ball\" gradientUnits=\"userSpaceOnUse\" cx=\"" +
           number(focusX) + "\" cy=\"" + number(focusY) + "\" r=\"" + number(reach) + "\">\n";
    for (double t : {0.0, 0.04, 0.08, 0.12, 0.16, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}) {
        const double along = std::min(t, 0.999) * reach; // the rim itself is outside
        const Rgb c = shadeBall(focusX + awayX * along, focusY + awayY * along);
        svg += "      <stop offset=\"" + number(t) + "\" stop-color=\"" + hexColour(c) + "\"/>\n";
    }
    svg += "    </radialGradient>\n"
           "    <radialGradient id=\"shadow\">\n";
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        svg += "      <stop offset=\"" + number(t) + "\" stop-color=\"#000000\" stop-opacity=\"" +
               number(shadowAlpha(t)) + "\"/>\n";
    }
    svg += "    </radialGradient>\n"
           "  </defs>\n";
    svg += "  <ellipse cx=\"" + number(shadowX) + "\" cy=\"" + number(shadowY) + "\" rx=\"" +
           number(shadowRadiusX) + "\" ry=\"" + number(shadowRadiusY) +
           "\" fill=\"url(#shadow)\"/>\n";
    svg += "  <circle cx=\"" + number(ballX) + "\" cy=\"" + number(ballY) + "\" r=\"" +
           number(ballRadius) +
           "\" fill=\"url(#ball)\"/>\n"
           "</svg>\n";
    return svg;
}

std::vector<AssetFile> makeIconFiles() {
    const std::string svg = makeIconSvg();
    return {{"spherarium.png", encodePng(makeIconPicture())},
            {"spherarium.svg", std::vector<std::uint8_t>(svg.begin(), svg.end())}};
}
