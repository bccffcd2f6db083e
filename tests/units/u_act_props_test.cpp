// Action properties for a unit (range, area, damage list and type, the yes/no questions, the
// check before an action) and the sound an action makes, on tables of action sketches with a
// recording sound player.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/sound.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "support/bundled_rules_test.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/combat/u_act_props.h"
#include "units/record/u_unit.h"

namespace u_act_props_test {

// Action sketch: the record fields the queries read, set by name.
struct sketch_t {
    // A sketch that sets no id uses 900, so most rows of the tables below write the same record
    // one after another.
    int32_t id_ = 900, atk_ = 0, rng_ = 0, aoe_ = 0, func_ = 0, cd_ = 0, lv_ = 0;
    uint32_t flags_ = 0, kws_ = 0;
    dmg_vec_t dmgs_;
    const char* k_ = "act_x";

    // The setters return the sketch itself, so a row can chain them on the temporary from sk();
    // the row then stores its own copy.
    sketch_t& id(int32_t v) { id_ = v; return *this; }
    sketch_t& atk(int32_t v) { atk_ = v; return *this; }
    sketch_t& rng(int32_t v) { rng_ = v; return *this; }
    sketch_t& aoe(int32_t v) { aoe_ = v; return *this; }
    sketch_t& func(int32_t v) { func_ = v; return *this; }
    sketch_t& cd(int32_t v) { cd_ = v; return *this; }
    sketch_t& lv(int32_t v) { lv_ = v; return *this; }
    sketch_t& flags(uint32_t v) { flags_ = v; return *this; }
    sketch_t& kws(uint32_t v) { kws_ = v; return *this; }
    sketch_t& dmgs(dmg_vec_t v) { dmgs_ = std::move(v); return *this; }
    sketch_t& k(const char* v) { k_ = v; return *this; }
};
sketch_t sk() { return {}; }

// Gives the unit a dragon ancestry and the breath power taken the given number of times.
void make_breather(unit_t& u, int32_t anc, int32_t times)
{
    // The power has to be in the unit's list before its entry can be given a count. The ancestry
    // picks the shape and damage type of the breath, and the count scales its damage.
    u.drg_anc = anc;
    u.pwrs.add(pwr_drg_breath, false);
    u.pwrs.entry(pwr_drg_breath).count = times;
}

dmg_term_t term(int32_t count, int32_t sides, uint32_t types)
{
    dmg_term_t t;
    t.count = count, t.sides = sides, t.types = types;
    return t;
}

// These tests change process-wide state: the hooks, two house rules, and the power, race and item
// tables. SetUp saves or clears it and TearDown restores it, so that no case depends on which one
// ran before.
class UActPropsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        pwrs_free();
        races_reset();
        saved_hooks_ = act_props_hooks();
        saved_mus_ = hr_mus_skl;
        saved_wx2_ = hr_wx2_no_ch;
        // Starts with empty hooks and both house rules off; a test that needs a hook or a rule
        // sets it itself.
        act_props_hooks() = {};
        hr_mus_skl = 0;
        hr_wx2_no_ch = 0;
        // Ancestry 1 breathes a line of lightning, ancestry 2 a cone of fire.
        ASSERT_TRUE(run("_drg_ancs = { 1, 2 }\n"
                        "_drg_ancs_db = { [1] = { k = 'blue', shp = 1, dtm = 6 }, [2] = { k = 'red', shp = 2, dtm = 4 } }\n"));
        // Runs after the Lua text above, since it reads the ancestry tables that text defines.
        load_nwpns_drg_ancs();
        // Records every name asked for and reports 1 for a name in sounds, -1 otherwise, so a test
        // sees both the choice and the fallbacks tried. The lambda holds this fixture's pointer,
        // which is why TearDown must put the old hooks back before the fixture goes.
        act_props_hooks().play = [this](const Str& name) {
            tried.push_back(u8(name));
            return sounds.count(u8(name)) ? 1 : -1;
        };
    }
    void TearDown() override
    {
        act_props_hooks() = saved_hooks_;
        hr_mus_skl = saved_mus_;
        hr_wx2_no_ch = saved_wx2_;
        pwrs_free();
        races_reset();
        // The rows' weapons make item records on first use: later tests load their own.
        itm_db_clear();
        itm_base_reset();
        LuaTest::TearDown();
    }
    // Makes the action record of a sketch.
    static const act_t& mk(const sketch_t& s)
    {
        // Passing true asks for an action record, which the cast to act_t relies on. Each sketch
        // field is written, defaults included, so nothing of an earlier row's sketch stays in a
        // reused id. Fields outside the sketch, such as pre_vs and conds, are left for the test to
        // set.
        act_t& a = static_cast<act_t&>(*pwr_new(s.id_, true));
        a.atk = s.atk_, a.rng = s.rng_, a.aoe = s.aoe_, a.func = s.func_, a.cd = s.cd_, a.lv_v = s.lv_;
        a.flags = s.flags_, a.kws = s.kws_, a.dmgs = s.dmgs_;
        a.k = S(s.k_);
        return a;
    }

    std::set<std::string> sounds;    // sounds that exist
    std::vector<std::string> tried;  // sounds asked for, in order

private:
    act_props_hooks_t saved_hooks_;
    int32_t saved_mus_ = 0, saved_wx2_ = 0;
};

TEST_F(UActPropsTest, RangeForAUnit)
{
    // The weapon range is 3 for action 900 and 99 for another id, so a query that passes the wrong
    // id shows up in the result.
    act_props_hooks().wpn_rng = [](const unit_t&, int32_t act) { return act == 900 ? 3 : 99; };
    // Power 1562 counts as the unit's level. With lv 2 the song range of 4 becomes 4 x (1 + 2) =
    // 12.
    act_props_hooks().pwr_cnt_val = [](const unit_t& u, int32_t p) { return p == 1562 ? u.lv : 0; };
    unit_t walker;
    // A stored range of -12 stands for the unit's speed, which is read from drv[1]; here it
    // resolves to 6.
    walker.drv[1] = 6;
    walker.lv = 2;
    unit_t breather;
    make_breather(breather, 1, 1);
    const struct {
        const char* what;
        sketch_t act;
        const unit_t* u;
        bool keep;
        int32_t want;
    } rows[] = {
        {"weapon range kept", sk().rng(-1), &walker, true, -1},
        {"weapon range resolved", sk().rng(-1), &walker, false, 3},
        {"weapon range without a unit", sk().rng(-1), nullptr, false, -1},
        {"speed resolved", sk().rng(-12), &walker, false, 6},
        {"speed kept", sk().rng(-12), &walker, true, -12},
        {"music range grows with 1562", sk().rng(4).kws(0x200000), &walker, false, 4 * (1 + 2)},
        {"music range without a unit", sk().rng(4).kws(0x200000), nullptr, false, 4},
        {"plain range", sk().rng(8), &walker, false, 8},
        {"breath line", sk().id(pwr_drg_breath).rng(4), &breather, false, 12},
        {"breath kept", sk().id(pwr_drg_breath).rng(4), &breather, true, 4},
        {"no breath without the power", sk().id(pwr_drg_breath).rng(4), &walker, false, 4},
    };
    // With keep set, the stored number comes back untouched, codes such as -1 and -12 included.
    // Without it the code is resolved for the unit, and a null unit leaves the weapon code and the
    // song range as they are.
    for (const auto& r : rows) {
        const act_t& a = mk(r.act);
        EXPECT_EQ(a.u_rng(r.u, r.keep), r.want) << r.what;
    }
}

// With the count seam empty, a song's range grows with the song-range power the unit holds: range
// x (1 + its value for each taking).
TEST_F(UActPropsTest, SongRangeGrowsWithTheUnitsSongRangePower)
{
    hook_state_guard_t hooks;
    // The value 2 belongs to the power's record and the unit holds the number of takings, so one
    // taking gives 4 x (1 + 2 x 1) = 12.
    pwr_new(1562, false)->v = 2;
    const act_t& song = mk(sk().rng(4).kws(0x200000));
    unit_t u;
    EXPECT_EQ(song.u_rng(&u, false), 4);
    u.pwrs.add(1562, false);
    EXPECT_EQ(song.u_rng(&u, false), 12);
}

TEST_F(UActPropsTest, AreaForAUnit)
{
    unit_t plain, widener, breather;
    // Power 56 adds a target: area codes -5 and -6 mean two and three targets, so the widener's -5
    // becomes -6.
    widener.pwrs.add(56, false);
    make_breather(breather, 1, 1);
    const struct {
        const char* what;
        sketch_t act;
        const unit_t* u;
        int32_t mus, want;
    } rows[] = {
        {"song of warding under the house rule", sk().id(1085).aoe(3), nullptr, 1, -1},
        {"song of warding without it", sk().id(1085).aoe(3), &plain, 0, 3},
        {"two targets become three", sk().aoe(-5), &widener, 0, -6},
        {"two targets stay", sk().aoe(-5), &plain, 0, -5},
        {"two targets without a unit", sk().aoe(-5), nullptr, 0, -5},
        {"breath area", sk().id(pwr_drg_breath).aoe(-2), &breather, 0, -3},
        {"breath area without breath", sk().id(pwr_drg_breath).aoe(-2), &plain, 0, -2},
    };
    for (const auto& r : rows) {
        // The rule is set for each row because action 1085 depends on it alone: with the rule on,
        // its area is -1 even when no unit is given.
        hr_mus_skl = r.mus;
        const act_t& a = mk(r.act);
        EXPECT_EQ(a.u_aoe(r.u), r.want) << r.what;
    }
}

TEST_F(UActPropsTest, BreathDamageIsAFreshList)
{
    unit_t blue, red, plain;
    make_breather(blue, 1, 2);
    make_breather(red, 2, 2);
    // Types are bit masks: 0x10 is bit 4 and 0x2 is bit 1. The blue ancestry has dtm 6, so its
    // first term must come out as 1 << 6.
    const act_t& a = mk(sk().id(pwr_drg_breath).dmgs({term(1, 6, 0x10), term(1, 4, 0x2)}));
    // Both results are held as separate lists, so the checks below would notice if the second call
    // had changed the first.
    const dmg_vec_t from_blue = a.u_dmgs(&blue);
    const dmg_vec_t from_red = a.u_dmgs(&red);
    ASSERT_EQ(from_blue.size(), 2u);
    // Taken twice: the first term's count doubles; its types become the ancestry's.
    EXPECT_EQ(from_blue[0].count, 2);
    EXPECT_EQ(from_blue[0].types, 1u << 6);
    EXPECT_EQ(from_red[0].types, 1u << 4);
    // Only the first term is rewritten; the second keeps its dice and type.
    EXPECT_EQ(from_blue[1], a.dmgs[1]);
    EXPECT_EQ(a.u_dmgs(&plain), a.dmgs);
    EXPECT_EQ(a.u_dmgs(nullptr), a.dmgs);
    // The breather's type follows the ancestry (6). The plain unit still reads bit 4 from the
    // record, which shows that the calls above did not write the ancestry's type into it.
    EXPECT_EQ(a.dmg_type(&blue), 6);
    EXPECT_EQ(a.dmg_type(&plain), 4);
}

TEST_F(UActPropsTest, DamageTypeAndMaterials)
{
    const struct {
        const char* what;
        sketch_t act;
        int32_t type, mat;
    } rows[] = {
        {"no damage", {}, 0, 0},
        {"untyped first term", sk().dmgs({term(1, 6, 0), term(1, 6, 0x10)}), -1, 0},
        {"lowest bit of the first term", sk().dmgs({term(1, 6, 0x30)}), 4, 0},
        {"level-4 spell with a cool-down", sk().cd(3).lv(4).flags(0x10), 0, 2},
        {"level-1 spell", sk().cd(3).lv(1).flags(0x10), 0, 1},
        {"spell without a cool-down", sk().cd(0).lv(9).flags(0x10), 0, 0},
        {"not a spell", sk().cd(3).lv(4), 0, 0},
    };
    unit_t u;
    // The type is the number of the lowest set bit in the first term, so 0x30 (bits 4 and 5) gives
    // 4. An empty list gives 0, while an untyped first term gives -1 even when a later term has a
    // type. The material cost needs both flag 0x10 and a cool-down: level 1 costs 1 and level 4
    // costs 2, and without either of the two it is 0.
    for (const auto& r : rows) {
        const act_t& a = mk(r.act);
        EXPECT_EQ(a.dmg_type(&u), r.type) << r.what;
        EXPECT_EQ(a.mat_cost(), r.mat) << r.what;
    }
    // A record made with false is no action, yet it answers the same query with 0.
    EXPECT_EQ(pwr_new(901, false)->dmg_type(&u), 0);  // a plain power
}

TEST_F(UActPropsTest, YesNoQuestions)
{
    // The count dmg_cnt_wpn marks weapon damage, and sides then holds the multiple: wpn1 is single
    // and wpn2 double weapon damage.
    const dmg_term_t wpn1 = term(dmg_cnt_wpn, 1, 0), wpn2 = term(dmg_cnt_wpn, 2, 0), fire = term(1, 6, 0x10);
    const struct {
        const char* what;
        sketch_t act;
        int32_t wx2;
        bool miss, ranged, crit, area, tested, hostile;
    } rows[] = {
        {"spell attack with damage", sk().atk(5).dmgs({fire}), 0, true, false, false, false, true, true},
        {"spell attack without damage", sk().atk(5), 0, false, false, false, false, true, true},
        {"miss effect forced on", sk().flags(0x10000000 | 0x20000000), 0, true, false, false, false, true, true},
        {"miss effect forced off", sk().atk(5).flags(0x20000000).dmgs({fire}), 0, false, false, false, false, true, true},
        {"melee weapon damage", sk().atk(1).dmgs({wpn2}), 0, false, false, true, false, true, true},
        {"double weapon damage under the house rule", sk().atk(1).dmgs({wpn2}), 1, false, false, false, false, true, true},
        {"single weapon damage under the house rule", sk().atk(2).dmgs({wpn1}), 1, false, true, true, false, true, true},
        {"no criticals with 0x100", sk().atk(1).flags(0x100).dmgs({wpn1}), 0, false, false, false, false, true, true},
        {"no criticals for other damage", sk().atk(1).dmgs({fire, wpn1}), 0, false, false, false, false, true, true},
        {"missile shown", sk().atk(5).flags(0x80000), 0, false, true, false, false, true, true},
        {"square area", sk().atk(7).aoe(3), 0, false, false, false, true, true, true},
        {"burst", sk().atk(0).aoe(-1), 0, false, false, false, true, true, true},
        {"spray is not an area", sk().atk(0).aoe(-2), 0, false, false, false, false, true, true},
        {"weapon attacks have no area", sk().atk(1).aoe(3), 0, false, false, false, false, true, true},
        {"cells: targets not tested", sk().flags(0x10000), 0, false, false, false, false, false, true},
        {"helpful", sk().flags(0x20000), 0, false, false, false, false, true, false},
        {"helpful 127 counts as hostile", sk().id(127).flags(0x20000), 0, false, false, false, false, true, true},
        {"helpful 584 counts as hostile", sk().id(584).flags(0x20000), 0, false, false, false, false, true, true},
    };
    // For the miss effect, flag 0x20000000 means that the answer is forced and 0x10000000 holds
    // it: both together give yes without any damage, and the first alone gives no despite an
    // attack with damage.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The rule takes criticals away from double weapon damage only, so wpn2 loses them under
        // it while wpn1 keeps them.
        hr_wx2_no_ch = r.wx2;
        const act_t& a = mk(r.act);
        EXPECT_EQ(a.miss_eff(), r.miss);
        EXPECT_EQ(a.is_ranged(), r.ranged);
        EXPECT_EQ(a.wpn_crit_ok(), r.crit);
        EXPECT_EQ(a.is_area(nullptr), r.area);
        EXPECT_EQ(a.tgt_tested(), r.tested);
        EXPECT_EQ(a.is_hostile(), r.hostile);
    }
}

TEST_F(UActPropsTest, HelpsAndFirstCondition)
{
    unit_t user, ally, foe, fire_eater;
    // The user, the ally and the fire eater share side 0 and the foe is on side 2; flag 0x40000
    // decides by comparing the two sides.
    user.btl.side = ally.btl.side = fire_eater.btl.side = 0;
    foe.btl.side = 2;
    // The entry drv[86 + type] tells how a unit takes a damage type, and fire is type 4. At 200
    // fire helps the target, at 100 it does not.
    fire_eater.drv[86 + 4] = 200;
    ally.drv[86 + 4] = 100;
    const dmg_term_t fire = term(1, 6, 0x10), void_t = term(1, 6, 0x4000);
    // Mask 0x4000 is bit 14. The foe has 200 there as well, and still this damage must not count
    // as help.
    foe.drv[86 + 14] = 200;
    const struct {
        const char* what;
        sketch_t act;
        const unit_t* tgt;
        bool want;
    } rows[] = {
        {"healing kind never helps", sk().atk(10).flags(0x20000), &ally, false},
        {"helpful", sk().flags(0x20000), &foe, true},
        {"helps the own side", sk().flags(0x40000), &ally, true},
        {"not the other side", sk().flags(0x40000), &foe, false},
        {"damage that heals the target", sk().atk(5).dmgs({fire}), &fire_eater, true},
        {"damage it only resists", sk().atk(5).dmgs({fire}), &ally, false},
        {"untyped damage never counts", sk().atk(5).dmgs({void_t}), &foe, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(mk(r.act).helps(user, *r.tgt), r.want) << r.what;

    // An action without conditions answers with id 0, so a caller need not test for an empty list;
    // otherwise the first condition is returned.
    act_t& a = static_cast<act_t&>(*pwr_new(902, true));
    EXPECT_EQ(a.cond0().id, 0);
    cond_inst_t c;
    c.id = 44;
    a.conds = {c, cond_inst_t{}};
    EXPECT_EQ(a.cond0().id, 44);
}

TEST_F(UActPropsTest, PreCheckChance)
{
    std::vector<std::string> asked;
    // Ten times the kind makes the kind readable in the sum: 30 is kind 3 with nothing added, and
    // 45 is kind 4 plus the modifier of 5.
    act_props_hooks().atk_val = [](const unit_t&, int32_t kind) { return 10 * kind; };
    // Writes down the defence index, the attack value and the defence value it is given. The fixed
    // 42 shows that act_pre_chance returns the hook's result unchanged.
    act_props_hooks().chance_pct = [&](int32_t idx, int32_t v, int32_t def_v) {
        asked.push_back(std::to_string(idx) + ":" + std::to_string(v) + ":" + std::to_string(def_v));
        return 42;
    };
    unit_t user, tgt;
    // drv[30] is the spell attack modifier, added in the spell rows but not in the touch row. The
    // defences are read from drv[42 + pre_vs], which gives 14 for index 8 and 11 for index 4.
    user.drv[30] = 5;
    tgt.drv[42 + 8] = 14;
    tgt.drv[42 + 4] = 11;
    const struct {
        sketch_t act;
        const char* want;
    } rows[] = {
        {sk().atk(1).rng(1), "8:30:14"},   // touch: kind 3
        {sk().atk(5).rng(4), "8:45:14"},   // ranged spell: kind 4 plus the attack modifier
        {sk().atk(5).rng(0), "8:5:14"},    // self: kind 0 plus the modifier
        {sk().atk(5).rng(4), "4:7:11"},    // another defence: the given value
    };
    int i = 0;
    for (const auto& r : rows) {
        // mk returns a const reference, but the record behind it is not const, so the cast is a
        // legal way to set pre_vs, which a sketch does not carry.
        act_t& a = const_cast<act_t&>(mk(r.act));
        // Rows 0 to 2 check against defence 8 and the last against defence 4. Only that last row
        // uses the 7 passed below as its attack value; the others work theirs out from the action.
        a.pre_vs = i++ == 3 ? 4 : 8;
        EXPECT_EQ(act_pre_chance(user, tgt, a, 7), 42);
        EXPECT_EQ(asked.back(), r.want);
    }
    // With no hook the built-in formula runs; a huge attack value must stop at 100 percent.
    act_props_hooks().chance_pct = nullptr;
    act_t& a = const_cast<act_t&>(mk(sk()));
    a.pre_vs = 4;
    EXPECT_EQ(act_pre_chance(user, tgt, a, 1000000000), 100);
}

// With the sound seam empty, an action's own sound ("pwr_" + its key) plays through the mixer when
// the program has it, and its effect sound (a hostile action without damage: "_pwr_bad") too.
TEST_F(UActPropsTest, AnActionsSoundsPlayThroughTheMixer)
{
    hook_state_guard_t hooks;
    act_props_hooks().play = {};
    // The drivers must be chosen before the first sound opens the audio device, because SDL reads
    // these variables when it starts its audio.
    test_env::use_headless_sdl();
    snd_reset();
    const std::filesystem::path sfx = test_env::bundled_program_dir() / "sfx";
    std::filesystem::create_directories(prog.path() / "sfx");
    // The same recording is stored under two names, since only the file name matters here: action
    // k1 gets a sound of its own, while k2 and k3 get none.
    std::filesystem::copy_file(sfx / "_pwr_bad.wav", prog.path() / "sfx" / "_pwr_bad.wav");
    std::filesystem::copy_file(sfx / "_pwr_bad.wav", prog.path() / "sfx" / "pwr_k1.wav");
    // Reduces the cached paths to sorted file names, so the comparison depends neither on the
    // temporary folder nor on the order of loading.
    auto played = [] {
        std::vector<std::string> names;
        for (const Str& p : snd_cached_sounds()) names.push_back(std::filesystem::path(u8(p)).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    unit_t u;
    EXPECT_TRUE(pwr_snd_own(mk(sk().atk(1).k("k1"))));
    EXPECT_FALSE(pwr_snd_own(mk(sk().atk(1).k("k2"))));
    // The failed request for k2 leaves no entry in the cache.
    EXPECT_EQ(played(), std::vector<std::string>{"pwr_k1.wav"});
    // Attack kind 5 without damage is hostile, so the general bad sound joins the cached k1.
    act_eff_snd(u, mk(sk().atk(5).k("k3")));
    EXPECT_EQ(played(), (std::vector<std::string>{"_pwr_bad.wav", "pwr_k1.wav"}));
    snd_reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(UActPropsTest, AttackAndEffectSounds)
{
    const itm2_t whip(229, 1), sword(33, 1), xbow(63, 1), dart(66, 1), bow(60, 1), armour(67, 1);
    // Damage as a percentage of current hit points: type 13 at 100 percent has a sound of its own,
    // dt_ne100, while the row with 50 percent uses the usual dt_ne.
    const dmg_term_t fire = term(1, 6, 0x10), death = term(dmg_cnt_pct_chp, 100, 1u << 13);
    const struct {
        const char* what;
        sketch_t act;
        int32_t race;
        const itm2_t* item;
        bool own;  // the action's own sound exists
        std::vector<std::string> want;
    } rows[] = {
        {"own sound and nothing else", sk().atk(1).k("k1"), 730, &whip, true, {"pwr_k1"}},
        {"whip before bite", sk().atk(1).k("k1"), 730, &whip, false, {"pwr_k1", "atk_m_whip"}},
        {"bite", sk().atk(1).k("k1"), 740, &sword, false, {"pwr_k1", "atk_m_bite"}},
        {"small bite", sk().atk(1).k("k1"), 440, &sword, false, {"pwr_k1", "atk_m_bite_s"}},
        {"plain melee", sk().atk(1).k("k1"), 1, &sword, false, {"pwr_k1", "atk_m"}},
        {"melee without an item", sk().atk(1).k("k1"), 1, nullptr, false, {"pwr_k1"}},
        {"melee with armour", sk().atk(1).k("k1"), 1, &armour, false, {"pwr_k1"}},
        {"crossbow", sk().atk(2).k("k2"), 1, &xbow, false, {"pwr_k2", "atk_r_bow_x"}},
        {"thrown", sk().atk(2).k("k2"), 1, &dart, false, {"pwr_k2", "atk_r_throw"}},
        {"bow", sk().atk(2).k("k2"), 1, &bow, false, {"pwr_k2", "atk_r"}},
        {"fire spell", sk().atk(5).dmgs({fire}).k("k5"), 1, &sword, false, {"pwr_k5", "dt_fire"}},
        {"death effect", sk().atk(5).dmgs({death}).k("k5"), 1, nullptr, false, {"pwr_k5", "dt_ne100"}},
        {"half of current hit points", sk().atk(5).dmgs({term(dmg_cnt_pct_chp, 50, 1u << 13)}).k("k5"), 1, nullptr,
         false, {"pwr_k5", "dt_ne"}},
        {"ram", sk().id(325).atk(6).k("ram"), 1, nullptr, false, {"pwr_ram", "cm_ram"}},
        {"web", sk().id(323).atk(4).dmgs({fire}).k("web"), 1, nullptr, false, {"pwr_web", "pwr_web"}},
        {"venom", sk().id(318).atk(4).k("v"), 1, nullptr, false, {"pwr_v", "dt_tox"}},
        {"summoning", sk().atk(0).func(82).dmgs({fire}).k("s"), 1, nullptr, false, {"pwr_s", "pwr_sum"}},
        {"manoeuvre", sk().atk(6).dmgs({fire}).k("act_trip"), 1, nullptr, false, {"pwr_act_trip", "cm_act_trip"}},
        {"hostile", sk().atk(5).k("h"), 1, nullptr, false, {"pwr_h", "_pwr_bad"}},
        {"helpful", sk().atk(0).flags(0x20000).k("g"), 1, nullptr, false, {"pwr_g", "_pwr_good"}},
        {"helpful 164 sounds hostile", sk().id(164).flags(0x20000).k("g"), 1, nullptr, false, {"pwr_g", "_pwr_bad"}},
    };
    unit_t u;
    // The action's own sound is asked for first, and a hit ends the search. On a miss the effect
    // or weapon sound follows, so the expected lists hold both names in that order, or the first
    // alone when no second sound fits.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const act_t& a = mk(r.act);
        u.race = r.race;
        sounds = {};
        // The own sound exists only in rows that say so; in the others both requests fail and the
        // full order of tries is recorded.
        if (r.own)
            sounds.insert("pwr_" + std::string(r.act.k_));
        tried.clear();
        atk_snd(u, a, r.item);
        EXPECT_EQ(tried, r.want);
        // The action sound is the same choice without the weapon part.
        tried.clear();
        act_snd(u, a);
        // For weapon attacks act_snd knows no item and asks for a general effect sound instead.
        // Only the number of tries is compared: one if the own sound exists, otherwise two, even
        // in the rows where atk_snd stopped after one.
        if (r.act.atk_ == 1 || r.act.atk_ == 2) {
            EXPECT_EQ(tried.size(), r.own ? 1u : 2u);
        } else {
            EXPECT_EQ(tried, r.want);
        }
    }
    sounds = {"pwr_k9"};
    EXPECT_TRUE(pwr_snd_own(mk(sk().k("k9"))));
    EXPECT_FALSE(pwr_snd_own(mk(sk().k("k8"))));
}

TEST(URaceBite, BiteRaces)
{
    // The two lists must not overlap: each race here answers yes to one question and no to the
    // other.
    for (int32_t r : {440, 620, 640, 720, 820, 840}) {
        EXPECT_TRUE(race_bite_s(r)) << r;
        EXPECT_FALSE(race_bite(r)) << r;
    }
    for (int32_t r : {730, 740, 750}) {
        EXPECT_TRUE(race_bite(r)) << r;
        EXPECT_FALSE(race_bite_s(r)) << r;
    }
    // 441 and 729 sit next to listed races, so matching by range instead of by exact id would fail
    // here.
    EXPECT_FALSE(race_bite(0) || race_bite_s(0) || race_bite(441) || race_bite_s(729));
}

// The bundled data: every sound an action of the data can ask for is generated.
class UActSndDataTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        races_reset();
        saved_hooks_ = act_props_hooks();
        BundledRulesTest::SetUp();
        // Comes after the base SetUp, which loads the rules that the ancestries are read from.
        load_nwpns_drg_ancs();
    }
    void TearDown() override
    {
        BundledRulesTest::TearDown();
        act_props_hooks() = saved_hooks_;
        races_reset();
    }

private:
    act_props_hooks_t saved_hooks_;
};

TEST_F(UActSndDataTest, EverySoundTheDataCanAskForExists)
{
    // Starts with the sounds that depend on the weapon or the race's bite, because the loop below
    // passes no item and would not collect them.
    std::set<std::string> names = {"atk_m", "atk_m_whip", "atk_m_bite", "atk_m_bite_s",
                                   "atk_r", "atk_r_bow_x", "atk_r_throw"};
    // Records each name and answers -1, as if no sound existed. It refers to the local set, so it
    // may only be called while this test runs.
    act_props_hooks().play = [&](const Str& name) {
        names.insert(u8(name));
        return -1;
    };
    unit_t plain;
    std::vector<unit_t> breathers(6);
    // Ancestries 1 to 5 sit at their own index; entry 0 is left without breath and is skipped in
    // the loop below.
    for (int32_t a = 1; a <= 5; ++a)
        make_breather(breathers[static_cast<size_t>(a)], a, 1);
    int32_t n_acts = 0, n_own = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (!pwr_exists(id) || !pwr_by_id(id).is_act())
            continue;
        ++n_acts;
        const act_t& a = *pwr_by_id(id).as_act();
        const std::string own = "pwr_" + u8(a.k);
        // An own sound is optional, so such files are only counted, not added to the names that
        // must exist.
        if (std::filesystem::exists(test_env::bundled_program_dir() / "sfx" / (own + ".wav")))
            ++n_own;
        act_eff_snd(plain, a);
        // The breath's damage type, and with it the sound, depends on the ancestry, so this action
        // is asked about once more for each breather.
        if (id == pwr_drg_breath)
            for (size_t i = 1; i < breathers.size(); ++i)
                act_eff_snd(breathers[i], a);
    }
    // Without these lower limits the test would pass on empty data, having asked for almost
    // nothing.
    ASSERT_GT(n_acts, 20);
    EXPECT_GE(n_own, 2);
    EXPECT_TRUE(names.count("dt_fire") && names.count("cm_act_trip")) << "the data has changed";
    // Checks the files only after collecting the names, so each missing sound is reported once
    // however many actions ask for it.
    for (const std::string& n : names)
        EXPECT_TRUE(std::filesystem::exists(test_env::bundled_program_dir() / "sfx" / (n + ".wav"))) << n;
}

}  // namespace u_act_props_test
