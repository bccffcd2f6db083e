// Business test fixture: the skill set of the rules fixture with the powers a settlement reads,
// two goods, the bundled business texts, a party with one manager and an empty business list;
// every table, hook and setting it touches is put back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "business/bus_ord_dlg.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "gui/log.h"
#include "items/itm.h"
#include "rules/hr.h"
#include "rules/rconst.h"
#include "rules/skl_fixture.h"
#include "story/guild.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "units/save/u_game_vars.h"

// The pwrs2 lines add rows to a table that must already exist when the text runs, while itms is
// assigned as a whole and replaces any earlier itms table. Two goods have whole costs and one
// costs 0.5, so a fractional price can be tried.
inline constexpr const char* bus_fixture_lua = R"(
pwrs2[30] = { k = "p_wa1", n = "Weapon Drill" }
pwrs2[31] = { k = "p_wa2", n = "Weapon Mastery" }
pwrs2[1401] = { k = "p_fav", n = "Favoured Weapon" }
pwrs2[1573] = { k = "p_wcnt", n = "Weapon Focus" }
pwrs2[1574] = { k = "p_wa3", n = "Weapon Legend" }
pwrs2[1669] = { k = "p_svy", n = "Survey", v = 3, v0 = 4 }
itms = {
  [7100] = { k = "goods_10", t = 31, cost = 10 },
  [7101] = { k = "goods_3", t = 31, cost = 3 },
  [7102] = { k = "goods_half", t = 31, cost = 0.5 },
}
)";

// No follower service: no pay, no profession, level 0, no skill, empty party lists.
inline void bus_no_followers()
{
    // The hooks are one shared object held by reference. Assigning {} first drops every earlier
    // hook, including ones not named below, so no answer of a previous set_spcs stays behind.
    bus_fol_hooks_t& h = bus_fol_hooks();
    h = {};
    h.pay = [](int32_t) { return 0; };
    h.prof_skl = [](int32_t) { return -1; };
    h.eff_lv = [](int32_t) { return 0; };
    h.best_skl = [](const std::vector<int32_t>&, int32_t) { return 0; };
    h.place_set = [](int32_t, int32_t) {};
    h.list_take = [](int32_t) { return std::vector<int32_t>{}; };
    h.list_add = [](int32_t, int32_t) {};
}

class BusTest : public SklTest {
protected:
    void SetUp() override
    {
        // The base runs first because the loads below need the Lua state in sc.L.
        SklTest::SetUp();
        load_all(bus_fixture_lua);
        load_items();
        for (const char* f : {"text/en/buss.lua", "text/en/bus_stl.lua", "text/en/bus_evts.lua", "text/en/rewards.lua"}) {
            const std::string path = (test_env::bundled_program_dir() / f).string();
            // luaL_dofile returns 0 on success. A failed ASSERT leaves SetUp at once, and
            // GoogleTest then skips the test body but still runs TearDown.
            ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
        }
        // Each keep copy must be taken before its global is reset on the next lines; swapped,
        // TearDown would put back the emptied value.
        db_keep = bus_db();
        bus_db() = bus_db_t{};
        last_keep = last_bus_id;
        buss.clear();
        npc_keep = bus_fol_hooks();
        no_followers();
        stl_keep = bus_stl_hooks();
        bus_stl_hooks() = {};
        // The lambdas set here capture this fixture, so TearDown has to replace them before the
        // fixture is destroyed, or a later call would reach a dead object.
        bus_stl_hooks().stop_msg = [this](const Str& t) { stop_msgs.push_back(utf8_from_wcs(t.view())); };
        evt_keep = bus_evt_hooks();
        bus_evt_hooks() = {};
        bus_evt_hooks().notice = [this](const Str&, const Str& t, const Str& pic) {
            boxes.push_back(utf8_from_wcs(t.view()));
            pictures.push_back(utf8_from_wcs(pic.view()));
        };
        log_keep = msg_log_hook();
        msg_log_hook() = [this](const Str& line) { logs.push_back(utf8_from_wcs(line.view())); };
        cfg_keep = bus_cfg;
        bus_cfg = 0;
        guild_keep = guild_st();
        // These three settings are saved but not changed here, so a test may set them freely and
        // TearDown takes the change back.
        intr_keep = hr_bus_evts_intr;
        auto_keep = hr_bus_evts_auto;
        amp_keep = rc::dc_amp;
        plyr_pty().clear();
        // mgr points into the party, which owns the unit. It dangles once a test clears the party.
        mgr = add_member(1001);
        plyr_pty().gold = 1000;
        // A fixed seed makes the draws of a test repeat from run to run.
        crt_srand(11);
    }
    void TearDown() override
    {
        plyr_pty().clear();
        ani_mgr().clear();
        rc::dc_amp = amp_keep;
        hr_bus_evts_intr = intr_keep;
        hr_bus_evts_auto = auto_keep;
        guild_st() = guild_keep;
        bus_cfg = cfg_keep;
        msg_log_hook() = log_keep;
        bus_evt_hooks() = evt_keep;
        bus_stl_hooks() = stl_keep;
        bus_fol_hooks() = npc_keep;
        // The list is emptied rather than put back: SetUp dropped whatever it held without a copy.
        buss.clear();
        last_bus_id = last_keep;
        bus_db() = db_keep;
        bus_ext_evts().clear();
        itm_db_clear();
        // The base goes last, mirroring SetUp, so what it provides is still there while the
        // business state is undone.
        SklTest::TearDown();
    }
public:
    // A party member with an id, standing, of a level.
    static unit_t* add_member(int32_t id, int32_t lv = 1)
    {
        auto u = std::make_unique<unit_t>();
        u->id = id;
        u->cls = 1;
        u->race = 1;
        u->lv = lv;
        u->hp = 10;
        u->name = Str(u"Mara");
        // The raw pointer is taken before the move, since u is empty once the party owns the unit.
        unit_t* p = u.get();
        plyr_pty().add_owned(std::move(u));
        return p;
    }
    // A business type of an id with its capital, risk, starting size and skills.
    static bus_tp_t& add_type(int32_t id, int32_t cap, int32_t rsk, int32_t res, std::vector<int32_t> skls = {5})
    {
        // Indexing makes the entry for a new id and returns the old one for a known id. In that
        // case fields not written here, such as flags, keep their earlier values.
        bus_tp_t& t = bus_db().tps[id];
        t.n = Str(u"Shop");
        t.cap = cap;
        t.rsk = rsk;
        t.res = res;
        t.skls = std::move(skls);
        return t;
    }
    // A business of a type managed by the fixture's manager, outside any site.
    bus_t& add_bus(int32_t t)
    {
        bus_t& b = bus_new();
        b.t = t;
        // mgr must still be alive here, so call this before the party is cleared.
        b.uid = mgr->id;
        return b;
    }
    // An event of an id, automatic unless given choices.
    static bus_evt_t& add_evt(int32_t id, int32_t prf, int32_t dur, int32_t flags = 0, std::vector<int32_t> acts = {})
    {
        bus_evt_t& e = bus_db().evts[id];
        e.n = Str(u"Event");
        e.d = Str(u"Something happens.");
        e.d0 = Str(u"It takes effect.");
        e.d1 = Str(u"It is averted.");
        e.d2 = Str(u"It is paid off.");
        e.prf = prf;
        e.dur = dur;
        e.flags = flags;
        e.acts = std::move(acts);
        return e;
    }
    static void no_followers() { bus_no_followers(); }
    // Specialists whose profession, level and pay the follower hooks answer.
    struct spc_t {
        int32_t prof = 0, lv = 0, pay = 0;
    };
    // Gives b specialists numbered from 1 in the order of v and points the three hooks at the same
    // vector. With two entries b.spcs becomes {1, 2}, and prof_skl(2) reads spcs[1]. The vector is
    // shared, so a second call for another business replaces the answers for the first one too.
    void set_spcs(bus_t& b, std::vector<spc_t> v)
    {
        b.spcs.clear();
        for (size_t i = 0; i < v.size(); ++i)
            b.spcs.push_back(static_cast<int32_t>(i) + 1);
        spcs = std::move(v);
        // The lookup goes through at(), so an id outside 1 to the number of specialists throws
        // instead of reading past the end.
        bus_fol_hooks().prof_skl = [this](int32_t f) { return spcs.at(static_cast<size_t>(f - 1)).prof; };
        bus_fol_hooks().eff_lv = [this](int32_t f) { return spcs.at(static_cast<size_t>(f - 1)).lv; };
        bus_fol_hooks().pay = [this](int32_t f) { return spcs.at(static_cast<size_t>(f - 1)).pay; };
    }
    // Whether some text of a list holds a piece.
    static bool any_has(const std::vector<std::string>& v, const std::string& piece)
    {
        // Plain substring search: an empty list gives false, and an empty piece is found in any
        // text.
        for (const std::string& s : v)
            if (s.find(piece) != std::string::npos)
                return true;
        return false;
    }

    unit_t* mgr = nullptr;
    std::vector<spc_t> spcs;
    // Filled by the hooks of SetUp in the order of the calls, converted to UTF-8 so that tests can
    // compare plain strings.
    std::vector<std::string> stop_msgs, boxes, pictures, logs;

private:
    bus_db_t db_keep;
    int32_t last_keep = 0;
    bus_fol_hooks_t npc_keep;
    bus_stl_hooks_t stl_keep;
    bus_evt_hooks_t evt_keep;
    std::function<void(const Str&)> log_keep;
    int32_t cfg_keep = 0;
    guild_state_t guild_keep;
    int32_t intr_keep = 1, auto_keep = 1, amp_keep = 5;
};
