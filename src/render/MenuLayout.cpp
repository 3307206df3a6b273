#include "render/MenuLayout.h"

#include <algorithm>

namespace {

constexpr unsigned Left = 60;
constexpr int ItemSize = 18;
constexpr int ItemStep = 24;
constexpr int TextSize = 14;
constexpr int TextStep = 19;
constexpr int Bottom = 40; // above the footer

unsigned centred(std::size_t characters, int size)
{
    const int width = int(characters) * size;
    return width >= 800 ? 0u : unsigned((800 - width) / 2);
}

} // namespace

MenuPlan planMenu(const MenuView& view)
{
    MenuPlan plan;
    if (!view.open)
        return plan;
    // The game goes on being drawn behind, darkened so the text reads over any part of it.
    plan.boxes.push_back({{0.0f, 0.0f}, {800.0f, 600.0f}, {0.0f, 0.0f, 0.0f, 0.75f}});
    plan.texts.push_back({view.title, centred(view.title.size(), 40), 520, 40});
    const std::vector<MenuLine>& lines = view.lines;
    const auto stepOf = [](const MenuLine& line) { return line.bright ? ItemStep : TextStep; };
    // The notes after the last item always show; the items scroll, when they are more than the
    // screen holds, to keep the selected one and two below it in view.
    std::size_t tail = lines.size();
    while (tail > 0 && !lines[tail - 1].selectable)
        --tail;
    int notesHeight = 0;
    for (std::size_t i = tail; i < lines.size(); ++i)
        notesHeight += stepOf(lines[i]);
    const int room = 480 - Bottom - notesHeight;
    std::size_t selected = 0;
    for (std::size_t i = 0; i < tail; ++i)
        if (lines[i].selected)
            selected = i;
    const auto height = [&](std::size_t from, std::size_t to) { // lines [from, to)
        int h = 0;
        for (std::size_t i = from; i < to; ++i)
            h += stepOf(lines[i]);
        return h;
    };
    std::size_t first = 0;
    while (first < selected && height(first, std::min(selected + 3, tail)) > room)
        ++first;
    std::size_t end = first;
    while (end < tail && height(first, end + 1) <= room)
        ++end;
    int y = 480;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MenuLine& line = lines[i];
        if (i < first || (i >= end && i < tail)) {
            // Out of view: its row stays, empty, so the rows still count the items.
            if (line.selectable)
                plan.itemRows.push_back({{-1.0f, -1.0f}, {-1.0f, -1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
            continue;
        }
        const int size = line.bright ? ItemSize : TextSize;
        const int step = stepOf(line);
        y -= step;
        if (line.selectable) {
            MenuBox row{{float(Left - 10), float(y - 3)}, {float(800 - Left + 10), float(y + size + 3)},
                        {0.95f, 0.75f, 0.3f, line.selected ? 0.45f : 0.0f}};
            if (line.selected)
                plan.boxes.push_back(row);
            plan.itemRows.push_back(row);
        }
        plan.texts.push_back({line.text, Left, y, size, line.bright ? 1.0f : 0.8f});
    }
    if (!view.footer.empty())
        plan.texts.push_back({view.footer, centred(view.footer.size(), TextSize), 16, TextSize, 0.8f});
    if (view.calibration) {
        // Black, and a mark barely above it: at the brightness the player wants, just seen.
        plan.boxes.push_back({{620.0f, 150.0f}, {780.0f, 310.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, true});
        plan.boxes.push_back({{675.0f, 205.0f}, {725.0f, 255.0f}, {0.006f, 0.006f, 0.006f, 1.0f}, true});
    }
    return plan;
}

int menuItemAt(const MenuPlan& plan, vec2 point)
{
    for (std::size_t i = 0; i < plan.itemRows.size(); ++i) {
        const MenuBox& row = plan.itemRows[i];
        if (point.x >= row.low.x && point.x < row.high.x && point.y >= row.low.y && point.y < row.high.y)
            return int(i);
    }
    return -1;
}

HudQuads solidQuads(const std::vector<MenuBox>& boxes)
{
    HudQuads quads;
    // The middle of cell 1 (column 1, row 0): one texel of the block, whatever the filtering.
    const vec2 uv(1.5f / 16.0f, 0.5f / 16.0f);
    for (const MenuBox& box : boxes) {
        const vec2 corners[] = {{box.low.x, box.high.y}, box.low, box.high, {box.high.x, box.low.y}, box.high, box.low};
        quads.positions.insert(quads.positions.end(), std::begin(corners), std::end(corners));
        quads.uvs.insert(quads.uvs.end(), 6, uv);
    }
    return quads;
}
