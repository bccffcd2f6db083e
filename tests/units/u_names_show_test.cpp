// Show of unit names and item lines at 1280 x 800: a party member, a summon and an unknown monster
// by name, link, face and tooltip, and a shop's item lines with counts, buy and sell prices,
// weights, value and a lock. The frame is written as a PNG into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>


#include "app/draw.h"
#include "app/draw_core.h"
#include "app/mtxt_check.h"
#include "app/mtxt_text.h"
#include "base/str_test_util.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"
#include "rules/rconst.h"
#include "rules/rules_bind.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/ui/u_itm_line.h"
#include "units/make/u_names.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

class UNamesShowTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        kit_size = {1280, 800};
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        saved_prc_ = rc::adv_prc;
    }
    void TearDown() override
    {
        rc::adv_prc = saved_prc_;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }

private:
    int32_t saved_prc_ = 0;
    hook_state_guard_t hooks_;  // every hook, put back afterwards
};

TEST_F(UNamesShowTest, NamesLinksFacesAndShopLines)
{
    unit_t pc;
    pc.name = Str(u"Ada <the> {Bold}");
    pc.kind = 2;
    pc.lv = 4;
    pc.hp = 22;
    pc.drv[drv_max_hp] = 30;
    pc.drv[drv_sz] = 5;
    pc.face = Str(u"pc_faces/101001");
    pc.btl.side = 0;
    pc.btl.bflags = 1;
    std::unique_ptr<unit_t> imp = unit_t::from_mon(1, 2);
    imp->btl.side = 0;
    imp->btl.bflags = 1;
    imp->btl.sum.summoner = &pc;
    std::unique_ptr<unit_t> orc = unit_t::from_mon(4, 8);
    orc->btl.side = 1;

    Str names;
    for (const unit_t* u : {&pc, imp.get(), orc.get()}) {
        // A 48-pixel face stands on its line's bottom: two blank lines make room above it.
        names.append_fmt(u"\n\n%s %s    %s\n", mk_u_face(*u, 48, uf_la_bot),
                         mk_u_name(*u, un_bold | un_lv | un_lv_blank), mk_u_link(*u));
        names.append_fmt(u"<c=a>%s</c>\n\n", mk_u_tip(u));
    }
    rc::adv_prc = 150;
    std::vector<itm2_t> shop;
    for (int32_t id : {7050, 7052, 7060}) shop.emplace_back(id, 1);
    shop.emplace_back(7070, 12);
    shop.emplace_back(7060, 1000000000);
    Str lines;
    for (size_t i = 0; i < shop.size(); ++i) {
        const uint32_t f = il_cnt_many | il_buy | il_weight | (i == 2 ? il_lock : 0u) | 0x100;
        lines.append_fmt(u"%s\n", mk_itm_line(shop[i], f, i == 0 ? &pc : nullptr));
    }
    lines.append_fmt(u"\n%s\n", mk_itm_line(shop[3], il_cnt | il_sell | 0x100));
    lines.append_fmt(u"%s\n", mk_itm_line(shop[1], il_cnt | il_value | il_indent | 0x100));
    lines.append_fmt(u"\n%s", mk_itm_icon_row(shop, 48));
    for (const Str* t : {&names, &lines}) EXPECT_TRUE(mtxt_check(*t).ok) << mtxt_check(*t).why;

    clear_screen(0xFF1A1D24);
    draw_markup(names, {24, 24, 620, 760}, 0, 0xFFF8F8EE, 0);
    draw_markup(lines, {660, 24, 600, 760}, 0, 0xFFF8F8EE, 0);
    auto marked = [](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; y += 2)
            for (int x = x0; x < x0 + w; x += 2)
                if (pixel(x, y) != 0xFF1A1D24u) return true;
        return false;
    };
    EXPECT_TRUE(marked(24, 24, 600, 60));
    EXPECT_TRUE(marked(660, 24, 600, 60));
    save_frame("unit_names_items_1280x800.png");
}

}  // namespace
