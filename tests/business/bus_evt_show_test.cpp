// A business event drawn headless over the bundled texts and events: the choice box of the
// protection racket (costs, the reputation mark of a refusal, a fight and a skill with its chance)
// and, the box closed without a choice, the notice of what followed; then the tooltip of a
// business's product list. Each frame is saved as a PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/live_objs.h"
#include "base/str_test_util.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "business/bus_evt_dlg.h"
#include "business/bus_opts.h"
#include "gui/box.h"
#include "gui/sel_box.h"
#include "sheets/tip_resolve.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace bus_evt_show_test {

class BusEvtShow : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        load_business_types();
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->id = 1001;
        u->name = Str(u"Brannoc");
        u->lv = 6;
        u->hp = 20;
        u->kind = 2;
        u->skls[24] = skl_ent_t{24, 6};
        plyr_pty().add_owned(std::move(u));
        plyr_pty().gold = 4000;
        bus_tp_t& t = bus_db().tps[1];
        t.n = Str(u"Tannery");
        t.cap = 2, t.rsk = 2, t.res = 2;
        t.skls = {24};
        last_keep = last_bus_id;
        bus_t& b = bus_new();
        b.t = 1;
        b.uid = 1001;
        b.n = Str(u"Old Tannery");
        cfg_keep = bus_cfg;
        bus_cfg = 0;
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        bus_cfg = cfg_keep;
        buss.clear();
        last_bus_id = last_keep;
        bus_db() = bus_db_t{};
        plyr_pty().clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    hook_state_guard_t hooks;
    int32_t cfg_keep = 0, last_keep = 0;
};

TEST_F(BusEvtShow, ChoiceBoxThenNotice)
{
    std::vector<std::string> saved, shown;
    int frames = 0, all = 0;
    app_hooks().layout = [&] {
        wnd_t* top = modal_top();
        if (!top)
            return;
        // A box that never settles must not hold the test.
        if (++all > 400) {
            end_modal(modal_cancel);
            return;
        }
        if (++frames != 3)
            return;
        // The boxes keep their dialogs: the next box may be the same window again.
        frames = 0;
        if (auto* d = dynamic_cast<msg_sel_dlg_t*>(top)) {
            std::string rows;
            for (int32_t i = 0; i < d->choices->count(); ++i)
                rows += u8(d->choices->item_at(i)->caption()) + "\n";
            shown.push_back(rows);
        }
        paint();
        saved.push_back(save_frame(saved.empty() ? "bus_evt_choice.png" : "bus_evt_notice.png").string());
        end_modal(modal_cancel);
    };
    bus_evt_start(*buss.front(), 3);
    ASSERT_EQ(saved.size(), 2u);
    ASSERT_GE(shown.size(), 1u);
    const std::string& rows = shown[0];
    EXPECT_NE(rows.find("Pay for protection"), std::string::npos) << rows;
    EXPECT_NE(rows.find("ico/rep"), std::string::npos) << rows;
    EXPECT_NE(rows.find("ico/atk"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Use a skill"), std::string::npos) << rows;
    EXPECT_NE(rows.find("%"), std::string::npos) << rows;
    for (const std::string& f : saved)
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
    // No choice: the event took effect and stays under way.
    EXPECT_EQ(buss.front()->evts.size(), 1u);
}

TEST_F(BusEvtShow, ProductListTooltip)
{
    bus_evt_bind();
    bus_t& b = *buss.front();
    const auto& goods = itm_list("itms_good");
    ASSERT_GE(goods.size(), 2u);
    b.prds = {goods[0], 12, goods[1], 3};
    live_scope_t live(&b.prds, live_ints);
    const Str id = str_fmt(u"&itm2s:%p", static_cast<const void*>(&b.prds));
    const Str tip = tip_resolve_new(id);
    EXPECT_FALSE(tip.empty());
    std::filesystem::path saved;
    app_hooks().layout = [&] {
        if (!modal_top())
            return;
        paint();
        saved = save_frame("bus_prds_tip.png");
        end_modal(modal_cancel);
    };
    z_txt_box2(box_txt_t(tip), box_txt_t(Str(u"&itm2s")), 420, 240, 0);
    EXPECT_TRUE(std::filesystem::exists(saved));
}

}  // namespace bus_evt_show_test
