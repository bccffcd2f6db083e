// Skill test fixture: a bare script context holding a small skill set with the classes, races,
// powers, conditions and languages it names; every table and hook it touches is put back.
#pragma once

#include <string>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/pwr.h"
#include "rules/pwr_facts.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "support/test_env.h"

// The texts the skill tests read come from the bundled English files (the text cache keeps the
// first value read, so every test of a binary must see the same), plus the one key of another area.
inline constexpr const char* skl_texts_lua = R"(s_any = "Any class")";

// The skill set: groups 39 (40, 44 in the player list, 41 outside), a learned skill, synergies,
// a feat, a familiar, an entry without "k" and one without "n" or "abi".
inline constexpr const char* skl_data_lua = R"(
skls = {
  [1] = { k = "climb", n = "Climb", abi = 0, d = "Climb d" },
  [5] = { k = "athl", n = "Athletics", abi = 0 },
  [6] = { k = "hide", n = "Hide", abi = 1, syns = { 7 } },
  [7] = { k = "silent", n = "Silent", abi = 1 },
  [8] = { k = "traps", n = "Traps", abi = 3, flags = 2 },
  [9] = { n = "No key", abi = 1 },
  [12] = { k = "nameless" },
  [18] = { k = "spot", n = "Spot", b = "Spot b", abi = 4, feat_2 = 605, feat_10 = 606, fami = 1, syns = { 6 } },
  [35] = { k = "langs", n = "Languages" },
  [39] = { k = "know", n = "Knowledge", abi = 3, flags = 2, d = "Know d", b = "Know b" },
  [40] = { k = "hist", n = "History", abi = 3, major = 39 },
  [41] = { k = "plane", n = "Planes", abi = 3, major = 39 },
  [44] = { k = "rel", n = "Religion", abi = 3, major = 39 },
  [54] = { k = "bal", n = "Balance", abi = 1 },
}
_skls_pc = { 1, 5, 6, 7, 18, 35, 40, 44, 54, 8, 12 }
_skls_team = { 40 }
skl_ops = { [7] = { k = "dig", n = "Dig", h = 5 }, [3] = { k = "srch", skl = 18, h = 3, f = 0x80 }, [5] = { n = "no k" } }
famis = { [1] = { n = "Cat" } }
clss2 = {
  [1] = { k = "c_ftr", n = "Fighter", skl_pts = 2, cls_skls = { 1, 5 }, pri_skls = { 5, 39, 1 } },
  [2] = { k = "c_rog", n = "Rogue", skl_pts = 8, cls_skls = { 6, 7, 18, 39 }, pri_skls = { 6 } },
  [23] = { k = "c_exp", n = "Expert", d0 = "A master of a trade." },
}
_clss_pc = { 1, 2 }
_race_skl_bnss = { 2 }
races = {
  [1] = { k = "r_man", n = "Man", sz = 5, cls_skls = { 54 }, skls_2 = { 18 } },
  [2] = { k = "r_half", n = "Halfling", sz = 4, race_hd = 3, skls_2 = { 18 }, skls_2_neg = { 1 } },
  [10] = { k = "r_folk", n = "Folk", sz = 5, skls_2 = { 18 } },
  [11] = { k = "r_hill", n = "Hillfolk", sz = 5, major = 10, skls_2 = { 18 } },
  [12] = { k = "r_vale", n = "Valefolk", sz = 5, major = 10 },
}
_races_pc = { 1, 2, 10, 11, 12 }
pwrs2 = {
  [605] = { k = "ft_keen", n = "Keen Eyes" },
  [606] = { k = "ft_hawk", n = "Hawk Eyes" },
  [700] = { k = "ft_focus", n = "Focus", func = 64, ns0 = { 18 } },
  [1085] = { k = "p_song", n = "Song", v = 1 },
  [1566] = { k = "p_song_up", n = "Loud Song", v = 1 },
}
conds_data = { [98] = { k = "c98", n = "Shaken" }, [96] = { k = "c96", n = "Blessed" },
  [20] = { k = "c20", n = "Dazzled" }, [19] = { k = "c19", n = "Dimmed" }, [52] = { k = "c52", n = "Drained" } }
_langs_norm = { 1, 2, 3, 4 }
_langs_db = { [1] = { k = "l1", n = "Common" }, [2] = { k = "l2", n = "Elven" }, [3] = { k = "l3", n = "Dwarven" },
  [4] = { k = "l4", n = "Orcish" } }
)";

// Skill test: the script context with the texts and (load_all) the skill set and its tables.
class SklTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_cls_ = cls_hooks();
        saved_skl_ = skl_hooks();
        saved_svc_ = pwr_svc();
        saved_hr_ = hr_hooks();
        saved_none_ = xs_ico_none;
        xs_ico_none = Str(u"<ico=ico/none>");
        clear_tables();
        for (const char* f : {"text/en/texts.lua", "text/en/rules_vocab.lua"}) {
            const std::string path = (test_env::bundled_program_dir() / f).string();
            ASSERT_EQ(luaL_dofile(sc.L, path.c_str()), 0) << path;
        }
        ASSERT_TRUE(run(skl_texts_lua));
    }
    void TearDown() override
    {
        clear_tables();
        cls_hooks() = saved_cls_;
        skl_hooks() = saved_skl_;
        pwr_svc() = saved_svc_;
        hr_hooks() = saved_hr_;
        xs_ico_none = saved_none_;
        LuaTest::TearDown();
    }
    static void clear_tables()
    {
        skls_reset();
        clss_reset();
        races_reset();
        pwrs_free();
        conds_reset();
        langs_reset();
    }
    // Runs extra Lua (may replace parts of the set), then loads every table in start-up order.
    void load_all(const char* extra = "")
    {
        ASSERT_TRUE(run(skl_data_lua));
        ASSERT_TRUE(run(extra));
        load_langs();
        load_conds();
        pwrs_init();
        load_skls();
        load_u_tps();
        load_clss();
        load_races();
    }

private:
    cls_hooks_t saved_cls_;
    skl_hooks_t saved_skl_;
    pwr_svc_t saved_svc_;
    hr_hooks_t saved_hr_;
    Str saved_none_;
};
