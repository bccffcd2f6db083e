// Level-up dialog fixture: the bundled texts and unit rules, the real binds, and the dialog opened
// without its modal loop so that a test presses its buttons and runs its frames one by one.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/btn.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/hr.h"
#include "rules/rconst.h"
#include "rules/rules_bind.h"
#include "sheets/lvup_dlg.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/ui/u_lvup_skls.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_lv_dev.h"
#include "units/party/u_pty.h"
#include "units/progress/u_xp.h"
#include "units/units_bind.h"
#include "units/record/u_unit.h"

class LvupKit : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        units_bind();
        xp_tables_init();
        lvup_dlg_bind();
        // No popup of the level choices opens: the first choice is taken, a text list's first line.
        lv_choice_hooks().ask = [](const lv_ask_t& q) { return q.text_list ? 0 : (q.values.empty() ? 0 : q.values[0]); };
        langs_sel_box() = [](sel_dlg_cfg2_t&) { return false; };
        hrs_keep_ = {hr_cls_aln_0, hr_ex_cls_0, hr_no_lv_adj, hr_abis_ex, hr_abis_10};
        plyr_pty().clear();
    }
    void TearDown() override
    {
        if (lvup_dlg()) lvup_end(0);
        lvup_skl_clear();
        hr_cls_aln_0 = hrs_keep_[0];
        hr_ex_cls_0 = hrs_keep_[1];
        hr_no_lv_adj = hrs_keep_[2];
        hr_abis_ex = hrs_keep_[3];
        hr_abis_10 = hrs_keep_[4];
        plyr_pty().clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }

    // A warrior of the bundled sword-and-shield build at a level; custom makes its build the custom one.
    static std::unique_ptr<unit_t> warrior(int32_t lv, bool custom)
    {
        auto u = unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(), Str());
        u_lv_up_to(*u, 0, lv, true);
        if (custom) u->bld = -2;
        u->btl.side = 0;
        return u;
    }
    // A blank unit as the character manager hands it to the creation dialog.
    static std::unique_ptr<unit_t> blank()
    {
        auto u = std::make_unique<unit_t>();
        u->reset();
        u->race = 10;
        u->btl.side = 0;
        return u;
    }

    // A new character of the custom build and a class, walked to its looks page (the strong
    // ability preset on the way); the unit stays with the caller while the dialog works on it.
    std::unique_ptr<unit_t> new_to_looks(int32_t cls)
    {
        auto nu = blank();
        lvup_begin(*nu, lvm_new);
        pick(d()->bld_list, -2);
        next();
        next();
        pick(d()->cls_list, cls);
        next();
        for (int32_t i = 0; i < 6 && d()->cur_page() != 7; ++i) {
            if (d()->cur_page() == 3) press(d()->abi_pow);
            next();
        }
        return nu;
    }

    // The dialog's commands and one frame.
    void next() { d()->on_msg({UI_COMMAND}, d()->next_btn); }
    void prev() { d()->on_msg({UI_COMMAND}, d()->prev_btn); }
    void frame() { d()->on_msg({UI_UPDATE}, d()); }
    void press(btn_t* b) { d()->on_msg({UI_COMMAND}, b); }
    static lv_up_dlg_t* d() { return lvup_dlg(); }
    static int32_t page() { return d()->cur_page(); }
    static bool on(const wnd_t* w) { return w && !w->has_style(ws_disabled); }
    // Enabled tabs as a bit mask.
    static int32_t tabs_mask()
    {
        int32_t m = 0;
        for (int32_t i = 0; i < lvup_n_steps; ++i)
            if (const li_t* it = d()->tabs_->tab_item(i); it && !it->disabled()) m |= 1 << i;
        return m;
    }
    // Selects the item of a value in a list (its current item).
    static void pick(lv_t* l, int32_t value) { ASSERT_GE(l->select_value(value), 0) << "value " << value; }
    // The row text of ability i.
    static std::string row(int32_t i)
    {
        std::string s;
        for (char16_t c : d()->abi_list->item_at(i)->caption().view()) s += char(c);
        return s;
    }

private:
    std::array<int32_t, 5> hrs_keep_{};  // the house rules the tests change
    hook_state_guard_t hooks_;           // every hook, put back afterwards
};
