/*
 * Checks the menu's layout without GL. A MenuView is turned by planMenu into boxes, texts and one
 * row per item, and menuItemAt takes a point in the 800 x 600 space back to an item through those
 * same rows. Because drawing and picking share one plan, what is lit and what the mouse hits
 * cannot drift apart. The tests cover that round trip, the order of the boxes, the solid fill's
 * place in the atlas, and scrolling.
 */
#include "render/MenuLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Options is the third line but item 1, since the note takes a line without taking an item index.
// Tests that mixed up the two counts would fail on it.
MenuView threeItemsAndANote()
{
    MenuView view;
    view.open = true;
    view.title = "Paused";
    view.lines = {{"Resume", true, false, true}, {"a note", false, false, false}, {"Options", true, true, true},
                  {"Quit", true, false, true}};
    view.footer = "Enter: choose";
    return view;
}

// The mouse finds each item by the row the renderer draws it in; notes between items and the
// space around them are no item.
TEST(MenuLayout, EachItemsRowLeadsBackToIt)
{
    const MenuPlan plan = planMenu(threeItemsAndANote());
    ASSERT_EQ(plan.itemRows.size(), 3u);
    for (std::size_t i = 0; i < plan.itemRows.size(); ++i) {
        const MenuBox& row = plan.itemRows[i];
        EXPECT_EQ(menuItemAt(plan, (row.low + row.high) * 0.5f), int(i));
        if (i > 0)
            EXPECT_LE(row.high.y, plan.itemRows[i - 1].low.y) << "rows overlap";
    }
    // Inside the rows across, so the next two points miss by their height alone; the third has a
    // good height and misses by its x.
    const float x = plan.itemRows[0].low.x + 5.0f;
    EXPECT_EQ(menuItemAt(plan, {x, (plan.itemRows[0].low.y + plan.itemRows[1].high.y) * 0.5f}), -1) << "the note";
    EXPECT_EQ(menuItemAt(plan, {x, 590.0f}), -1);
    EXPECT_EQ(menuItemAt(plan, {5.0f, (plan.itemRows[0].low.y + plan.itemRows[0].high.y) * 0.5f}), -1);
}

TEST(MenuLayout, BackdropFirstOnlyTheSelectedRowLitAndTheCalibrationPictureExposed)
{
    MenuView view = threeItemsAndANote();
    MenuPlan plan = planMenu(view);
    ASSERT_EQ(plan.boxes.size(), 2u); // the backdrop, the selected row
    EXPECT_EQ(plan.boxes[0].low, vec2(0.0f));
    EXPECT_EQ(plan.boxes[0].high, vec2(800.0f, 600.0f));
    // Boxes are drawn in order, so the backdrop has to come first or it would cover the lit row.
    EXPECT_EQ(plan.boxes[1].low, plan.itemRows[1].low);
    for (const MenuBox& box : plan.boxes)
        EXPECT_FALSE(box.exposed);

    view.calibration = true;
    plan = planMenu(view);
    ASSERT_EQ(plan.boxes.size(), 4u);
    // The calibration boxes are added after the other two: the square at 2, then the mark at 3,
    // which must follow the square to show on it.
    EXPECT_TRUE(plan.boxes[2].exposed && plan.boxes[3].exposed);
    EXPECT_GT(plan.boxes[3].colour.r, 0.0f) << "the mark is lighter than black";
    EXPECT_LT(plan.boxes[3].colour.r, 0.05f) << "and barely";

    EXPECT_TRUE(planMenu(MenuView{}).texts.empty()) << "a closed menu draws nothing";
}

TEST(MenuLayout, SolidQuadsSampleTheMiddleOfTheSolidBlock)
{
    const HudQuads quads = solidQuads({{{10.0f, 20.0f}, {30.0f, 40.0f}, vec4(1.0f)}});
    ASSERT_EQ(quads.positions.size(), 6u);
    for (const vec2 uv : quads.uvs) {
        // Scaling by 16 and truncating gives the cell back. A coordinate on the cell's far edge
        // would already count as the next cell and fail here.
        EXPECT_EQ(int(uv.x * 16.0f), int(SolidGlyph) % 16);
        EXPECT_EQ(int(uv.y * 16.0f), int(SolidGlyph) / 16);
    }
}

// More items than the screen holds: the selected one and the notes after the items stay in view,
// every row keeps its item's index, and none is drawn over the footer or off the screen.
TEST(MenuLayout, ManyItemsScrollToKeepTheSelectedOneInView)
{
    // The first, a middle and the last of the 30 items.
    for (const int chosen : {0, 12, 29}) {
        MenuView view;
        view.open = true;
        view.title = "Options";
        view.footer = "keys";
        for (int i = 0; i < 30; ++i)
            view.lines.push_back({"item " + std::to_string(i), true, i == chosen});
        view.lines.push_back({"the note after the items", false, false, false});
        const MenuPlan plan = planMenu(view);
        // Items scrolled out of view still have a row, which is what keeps a row's position in the
        // list equal to its item's index.
        ASSERT_EQ(plan.itemRows.size(), 30u) << chosen;
        const MenuBox& row = plan.itemRows[std::size_t(chosen)];
        EXPECT_EQ(menuItemAt(plan, (row.low + row.high) * 0.5f), chosen);
        const auto drawn = [&](const std::string& text) {
            return std::find_if(plan.texts.begin(), plan.texts.end(), [&](const HudText& t) { return t.text == text; });
        };
        ASSERT_NE(drawn("item " + std::to_string(chosen)), plan.texts.end()) << chosen;
        ASSERT_NE(drawn("the note after the items"), plan.texts.end()) << chosen;
        // The footer is the one text allowed below 40, so it is left out by its wording.
        for (const HudText& text : plan.texts)
            if (text.text != "keys")
                EXPECT_GE(text.y, 40) << text.text << " sinks into the footer";
        // Choosing 12 must not scroll yet: item 0 is still drawn for 0 and 12, and gone for 29.
        EXPECT_EQ(drawn("item 0") != plan.texts.end(), chosen != 29) << "the first item scrolled away only when the last is chosen";
    }
}

} // namespace
