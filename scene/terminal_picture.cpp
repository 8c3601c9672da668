#include "scene/terminal_picture.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/scene_view.hpp"

namespace viewing::scene {
namespace {

// Colour of a part: the axes only.
std::string_view ColourCode(Part part) {
    switch (part) {
    case Part::AxisX:
        return "\x1b[31m";
    case Part::AxisY:
        return "\x1b[32m";
    case Part::AxisZ:
        return "\x1b[34m";
    case Part::Frustum:
    case Part::ImagePlane:
    case Part::NearPlane:
    case Part::FarPlane:
        return "\x1b[33m";
    case Part::Projector:
    case Part::Point:
    case Part::Crossing:
    case Part::Clipped:
    case Part::SegmentVisible:
        return "\x1b[35m";
    case Part::SegmentClipped:
        return "\x1b[2m";
    case Part::Ray:
    case Part::Ground:
        return "\x1b[36m";
    case Part::CameraU:
        return "\x1b[91m";
    case Part::CameraV:
        return "\x1b[92m";
    case Part::CameraN:
        return "\x1b[94m";
    case Part::LookFrom:
    case Part::LookAt:
        return "\x1b[1m";
    case Part::Grid:
    case Part::Target:
        break;
    }
    return {};
}

// The character a marker takes its cell with.
char MarkerCharacter(Part part) {
    switch (part) {
    case Part::LookFrom:
        return '@';
    case Part::Point:
        return '*';
    case Part::Crossing:
        return 'x';
    case Part::Ground:
        return 'o';
    case Part::Clipped:
        return '#';
    default:
        return '+';
    }
}

struct Cell {
    unsigned dots = 0;  // Braille: one bit a dot
    char ascii = ' ';   // ASCII: the character
    char label = 0;     // a label replaces the cell
    Part part = Part::Grid;
    bool used = false;
};

class Canvas {
public:
    Canvas(int cols, int rows, bool braille)
        : cols_(cols), rows_(rows), braille_(braille), cells_(static_cast<std::size_t>(cols * rows)) {}

    // Marks the pixels of a line from one pixel centre to the next.
    void Draw(const RasterLine& line, std::int32_t width, std::int32_t height) {
        const double dx = static_cast<double>(line.x1) - line.x0;
        const double dy = static_cast<double>(line.y1) - line.y0;
        const double steps = std::max({std::ceil(std::fabs(dx)), std::ceil(std::fabs(dy)), 1.0});
        const char c = Character(line.part, dx, dy);
        const int n = static_cast<int>(steps);
        for (int k = 0; k <= n; ++k) {
            const double t = k / steps;
            const int px = Pixel(line.x0 + t * dx, width);
            const int py = Pixel(line.y0 + t * dy, height);
            Plot(px, py, c, line.part);
        }
    }

    // A character in place of the cell at (x, y).
    void Place(float x, float y, char text, Part part, std::int32_t width, std::int32_t height) {
        const int px = Pixel(x, width), py = Pixel(y, height);
        Cell& cell = At(braille_ ? px / 2 : px, braille_ ? py / 4 : py);
        cell.label = text;
        cell.part = part;
        cell.used = true;
    }

    std::string Text(bool colour) const {
        std::string text;
        for (int r = 0; r < rows_; ++r) {
            std::string_view active;
            for (int c = 0; c < cols_; ++c) {
                const Cell& cell = cells_[static_cast<std::size_t>(r * cols_ + c)];
                if (colour) {
                    const std::string_view code = cell.used ? ColourCode(cell.part) : std::string_view();
                    if (code != active) {
                        text += code.empty() ? std::string_view("\x1b[0m") : code;
                        active = code;
                    }
                }
                if (cell.label != 0) {
                    text += cell.label;
                } else if (braille_) {
                    // U+2800 + dots, in UTF-8.
                    text += static_cast<char>(0xE2);
                    text += static_cast<char>(0xA0 | (cell.dots >> 6));
                    text += static_cast<char>(0x80 | (cell.dots & 0x3F));
                } else {
                    text += cell.ascii;
                }
            }
            if (!active.empty()) text += "\x1b[0m";
            text += '\n';
        }
        return text;
    }

private:
    // The grid in dots, the cross as '+', a projector in colons, a
    // segment's clipped parts in tildes, an axis
    // and the rest in the character of its direction, judged on the screen,
    // where a cell is twice as tall as wide.
    static char Character(Part part, double dx, double dy) {
        if (part == Part::Grid) return '.';
        if (part == Part::Target) return '+';
        if (part == Part::Projector) return ':';
        if (part == Part::SegmentClipped) return '~';
        const double ax = std::fabs(dx), ay = 2 * std::fabs(dy);
        if (2 * ay < ax) return '-';
        if (2 * ax < ay) return '|';
        return (dx > 0) == (dy > 0) ? '\\' : '/';
    }

    static int Pixel(double v, std::int32_t size) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(size - 1)));
    }

    Cell& At(int c, int r) { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }

    void Plot(int px, int py, char c, Part part) {
        if (braille_) {
            // Braille dot bits: column 0 rows 0-2 are 1, 2, 4, column 1 rows
            // 0-2 are 8, 16, 32, the bottom row 64 and 128.
            static constexpr unsigned kBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
            Cell& cell = At(px / 2, py / 4);
            cell.dots |= kBits[py % 4][px % 2];
            if (!cell.used || part > cell.part) cell.part = part;
            cell.used = true;
            return;
        }
        Cell& cell = At(px, py);
        if (!cell.used || part >= cell.part) {  // the axes over the cross over the grid
            cell.ascii = c;
            cell.part = part;
        }
        cell.used = true;
    }

    int cols_, rows_;
    bool braille_;
    std::vector<Cell> cells_;
};

}  // namespace

RasterSize TerminalRaster(int cols, int rows, bool braille) {
    if (braille) {
        const std::int32_t side = std::min(2 * cols, 4 * rows);
        return {side, side};
    }
    // An odd height h makes the halves h - 1 and (h - 1) / 2: a cell's
    // width in x is half its height in y, as on the screen.
    std::int32_t height = std::min(rows, (cols + 1) / 2);
    if (height % 2 == 0) --height;
    return {2 * height - 1, height};
}

std::string DrawTerminalPicture(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, int cols, int rows,
                                const TerminalStyle& style) {
    cols = std::max(cols, 2);  // room for one cell and the remark's line
    rows = std::max(rows, 2);
    const auto draw = [&](int picture_rows, SceneView* view) {
        const RasterSize size = TerminalRaster(cols, picture_rows, style.braille);
        *view = ViewScene(scene, matrix, fov, size.width, size.height);
        const int canvas_cols = style.braille ? (size.width + 1) / 2 : size.width;
        const int canvas_rows = style.braille ? (size.height + 3) / 4 : size.height;
        Canvas canvas(canvas_cols, canvas_rows, style.braille);
        for (const RasterLine& line : view->lines) canvas.Draw(line, size.width, size.height);
        for (const RasterMarker& m : view->markers) {
            canvas.Place(m.x, m.y, MarkerCharacter(m.part), m.part, size.width, size.height);
        }
        for (const RasterLabel& l : view->labels) canvas.Place(l.x, l.y, l.text, l.part, size.width, size.height);
        return canvas.Text(style.colour);
    };
    SceneView view;
    std::string text = draw(rows, &view);
    if (view.SeesScene()) return text;
    text = draw(rows - 1, &view);
    return text + "(" + std::string(EmptyViewRemark(view)) + ")\n";
}

}  // namespace viewing::scene
