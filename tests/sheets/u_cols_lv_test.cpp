// The unit list with columns on its own: a click on any of its headers, the last one as well as
// the first, sorts by that column (again: the other way round) and keeps the choice under the
// list's key; a refill shows each unit once and keeps the chosen row.
#include "sheets/u_cols_lv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_cfg.h"
#include "app/scene.h"
#include "base/str_fmt.h"
#include "base/str_test_util.h"
#include "gui/btn.h"
#include "gui/wnd_kit.h"
#include "units/record/u_unit.h"

namespace u_cols_lv_test {

// A scene that hands the window commands to the list, as the screens that hold one do.
class cols_scene_t : public scene_t {
public:
    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override { return cols != nullptr && cols->on_msg(m, sender); }
    u_cols_lv_t* cols = nullptr;  // the list under test
};

class UColsLvTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        auto s = std::make_unique<cols_scene_t>();
        scene = s.get();
        activate_scene(std::move(s));
        panel = make("panel", nullptr, {0, 0, 700, 400});
        const char* names[] = {"Cara", "Abel", "Bert"};
        const int32_t lvs[] = {1, 3, 2};
        for (size_t i = 0; i < 3; ++i) {
            units[i].name = str_from_utf8(names[i]);
            units[i].lv = lvs[i];
            rows.push_back({&units[i], int32_t(i) + 10});
        }
        // Name, level and a fee whose order is neither of the others'.
        std::vector<u_col_t> cols;
        cols.push_back({Str(u"Name"), 2, [](const unit_t& u) { return u.name; }, nullptr});
        cols.push_back({Str(u"Level"), 1, [](const unit_t& u) { return str_fmt(u"%d", u.lv); },
                        [](const unit_t& u) { return int64_t(u.lv); }});
        cols.push_back({Str(u"Fee"), 1, [](const unit_t& u) { return str_fmt(u"%d", fee(u)); },
                        [](const unit_t& u) { return int64_t(fee(u)); }});
        list = u_cols_lv_new(panel, {10, 10, 600, 300}, 77, Str(u"_u_cols_test"), 1, std::move(cols));
        scene->cols = list.get();
        list->fill(rows);
    }
    void TearDown() override
    {
        scene->cols = nullptr;
        list.reset();
        WndRenderKit::TearDown();
    }
    static int32_t fee(const unit_t& u) { return u.name == Str(u"Cara") ? 10 : u.name == Str(u"Abel") ? 30 : 50; }
    // The names of the rows, top down.
    std::string order() const
    {
        std::string out;
        for (const li_t* li : list->list->items)
            out += u8(units[size_t(li->value - 10)].name) + " ";
        return out;
    }

    cols_scene_t* scene = nullptr;
    kit_wnd_t* panel = nullptr;
    unit_t units[3];
    std::vector<std::pair<const unit_t*, int32_t>> rows;
    std::unique_ptr<u_cols_lv_t> list;
};

TEST_F(UColsLvTest, EveryHeaderClickedSortsByItsColumn)
{
    EXPECT_EQ(order(), "Cara Bert Abel ") << "the key's default: by level";
    struct click_t {
        size_t hdr;         // the header clicked
        const char* order;  // the rows after it
        int32_t kept;       // the settings kept under the key
    };
    const click_t clicks[] = {
        {2, "Cara Abel Bert ", 2},             // the last header: by fee
        {2, "Bert Abel Cara ", 2 | ucl_desc},  // again: the other way round
        {0, "Abel Bert Cara ", 0},
        {1, "Cara Bert Abel ", 1},
    };
    for (const click_t& c : clicks) {
        SCOPED_TRACE(testing::Message() << "header " << c.hdr);
        click_wnd(list->hdrs[c.hdr]);
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(cfg_main_int(u"_u_cols_test", -1), c.kept);
    }
}

TEST_F(UColsLvTest, ARefillShowsEachUnitOnceAndKeepsTheChosenRow)
{
    click_item(list->list, 1);
    ASSERT_EQ(list->list->sel, 1);
    ASSERT_EQ(list->list->item_at(1)->value, 12) << "Bert";
    units[1].lv = 0;  // Abel now comes first
    list->fill(rows);
    list->fill(rows);
    EXPECT_EQ(order(), "Abel Cara Bert ");
    ASSERT_NE(list->list->item_at(list->list->sel), nullptr);
    EXPECT_EQ(list->list->item_at(list->list->sel)->value, 12) << "the same unit stays chosen";
}

}  // namespace u_cols_lv_test
