// Tests of chests: the variant table as the scripts may write it, the lock difficulty and its
// bands, the lock line, the making of a new chest and the name and icon parts of bags.
#include "items/chest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/rnd.h"
#include "base/utf.h"
#include "items/imat.h"
#include "items/itm2.h"
#include "itm_fixture.h"
#include "rules/cid.h"

namespace chest_test {

// Chest test: templates placed straight into the database; variants, colours, materials and the
// lock texts from a small script.
class ChestTest : public LuaTest {
protected:
    // The script has to run before the three load calls, which read its tables. It mixes good
    // entries with a key that is no number, a text where a number belongs and a missing field, so
    // the tests can see how each of them is read.
    void SetUp() override
    {
        LuaTest::SetUp();
        itm_db_clear();
        ASSERT_TRUE(run(R"(
            chest_vars = { [1010] = { lv_mod = 0, lock_dc_mod = 3 }, [11] = { lv_mod = 4, lock_dc_mod = "x" },
                           [12] = { lv_mod = 9 }, odd = { lock_dc_mod = 2 } }
            bag_cids = { 2, 3 }
            cids = { [2] = { k = "blue", c = 1 }, [3] = { k = "green", c = 2 }, [4] = { k = "pink", c = 3 } }
            s_col_blue = "Blue"
            s_col_green = "Green"
            itm_mats = { [1010] = { k = "pine", n = "Pine", drop = 5 }, [11] = { k = "ironbark", n = "Ironbark", drop = 5 },
                         [12] = { k = "starfall", n = "Starfall", drop = 5 } }
            s_locked = "Locked"
            s_bag_heavy = "Full"
            s_locked2 = "Locked!"
            s_unlocked2 = "Open"
            s_lock_25 = "average lock"
            s_lock_15 = "very simple lock"
        )"));
        load_itm_mats();
        load_cids();
        load_chests();
        // Type 17 is what makes a template a bag here. Item 902 has the same lock difficulty but
        // type 1, which separates the bag rules from the mere presence of a lock.
        put(900, 17).lock_dc = 20;   // a locked chest
        put(901, 17).f = 0x1;        // a bag that may be coloured
        put(902, 1).lock_dc = 20;    // not a bag, though it names a lock
        itm_t& deep = put(903, 17);  // a chest of level 3
        deep.lock_dc = 10;
        deep.lv = 3;
    }
    void TearDown() override
    {
        // These tables outlive a single test, so they are emptied before the script state goes
        // away in the base class.
        chests_clear();
        itm_mats_clear();
        cids_reset();
        itm_db_clear();
        LuaTest::TearDown();
    }
    // Returns the template itself so the caller can fill in further fields; the key is "t"
    // followed by the id, such as "t900".
    static itm_t& put(int32_t id, int32_t t)
    {
        itm_t& tp = itm_db().by_id[id];
        tp.t = t;
        tp.k = str_from_utf8(("t" + std::to_string(id)).c_str());
        return tp;
    }
    static std::string u8(const Str& s) { return utf8_from_wcs(s.view()); }
};

TEST_F(ChestTest, VariantsReadAsTheScriptWritesThem)
{
    // The ids come back in ascending order, so the -1 of the key "odd" stands first.
    EXPECT_EQ(chest_var_ids(), (std::vector<int32_t>{-1, 11, 12, 1010})) << "a key that is no number is -1";
    EXPECT_EQ(chest_var(1010).lock_dc_mod, 3);
    EXPECT_EQ(chest_var(11).lv_mod, 4);
    EXPECT_EQ(chest_var(11).lock_dc_mod, -1) << "a field that is not a number";
    EXPECT_EQ(chest_var(12).lock_dc_mod, 0) << "a missing field";
    EXPECT_EQ(chest_var(-1).lock_dc_mod, 2);
    EXPECT_EQ(chest_var(77).lv_mod, 0) << "a material without a variant gives the empty one";
    EXPECT_EQ(bag_cids(), (std::vector<int32_t>{2, 3}));
}

// Lock row: template, material, edged -> difficulty, word, icon.
struct lock_row_t {
    int32_t tpl;       // template id
    int32_t mat;       // chest material
    bool edged;        // flag 0x100
    int32_t dc;        // lock difficulty
    const char* word;  // lock word key
    const char* icon;  // lock icon
};

TEST_F(ChestTest, LockDifficultyAndBands)
{
    // A variant adds its lock_dc_mod, and 5 more if the chest is edged. Material 11 has the
    // unreadable mod that counts as -1, so 20 becomes 19 and drops into the lower band. Without a
    // variant the edge adds nothing either.
    const lock_row_t rows[] = {
        {900, 1010, true, 28, "s_lock_25", "ico/lock_average"},  // 20 + 3 + 5
        {900, 1010, false, 23, "s_lock_20", "ico/lock_simple"},
        {900, 11, false, 19, "s_lock_15", "ico/lock_very_simple"},  // a mod of -1
        {900, 77, true, 20, "s_lock_20", "ico/lock_simple"},  // no variant: the template's, edged or not
        {900, 0, true, 20, "s_lock_20", "ico/lock_simple"},
        {902, 1010, true, 20, "s_lock_20", "ico/lock_simple"},  // not a bag
        {901, 1010, true, 0, "s_lock_15", "ico/lock_very_simple"},  // no lock at all
    };
    for (const lock_row_t& r : rows) {
        // Template and material are packed into one readable number: 900 and 1010 give 9001010.
        SCOPED_TRACE(r.tpl * 10000 + r.mat);
        itm2_t it(r.tpl, 1);
        it.mat = r.mat;
        if (r.edged) it.flags |= itm_f_edged;
        EXPECT_EQ(chest_lock_dc(it), r.dc);
        // Word and icon are looked up from the expected difficulty, not the computed one, so a
        // wrong sum does not also fail the band checks.
        EXPECT_EQ(u8(lock_word_key(r.dc)), r.word);
        EXPECT_EQ(u8(lock_icon_name(r.dc)), r.icon);
    }
    // Both sides of the limits 20, 25, 30 and 40 are covered. Below 20, negative values included,
    // the lowest word applies, and from 40 up the highest.
    const std::pair<int32_t, const char*> bands[] = {
        {19, "s_lock_15"}, {20, "s_lock_20"}, {24, "s_lock_20"}, {25, "s_lock_25"}, {29, "s_lock_25"},
        {30, "s_lock_30"}, {39, "s_lock_30"}, {40, "s_lock_40"}, {-3, "s_lock_15"}, {1000, "s_lock_40"},
    };
    for (const auto& [dc, word] : bands) EXPECT_EQ(u8(lock_word_key(dc)), word) << dc;
}

TEST_F(ChestTest, LockLineFollowsTheLockState)
{
    itm2_t it(900, 1);
    it.mat = 1010;
    it.flags = itm_f_edged | itm_f_locked;
    // The text starts non-empty to show that the lock line is appended after a line break and does
    // not replace what is there.
    Str line(u"card");
    chest_lock_line(it, line);
    // The difficulty is 20 + 3 + 5 = 28, which falls into the band from 25 to 29.
    EXPECT_EQ(u8(line), "card\n<c=r>Locked!</c> - average lock");
    chest_unlock(it);
    EXPECT_FALSE(chest_is_locked(it));
    line = u"";
    chest_lock_line(it, line);
    // Unlocking changes the colour mark and the state word; the difficulty word stays.
    EXPECT_EQ(u8(line), "\n<c=a>Open</c> - average lock");
    itm2_t bag(901, 1);
    line = u"";
    chest_lock_line(bag, line);
    EXPECT_EQ(u8(line), "") << "no lock, no line";
}

TEST_F(ChestTest, MakeChestLocksDrawsAndEmpties)
{
    // A generator state whose next draw is 0: the new chest must still get a seed.
    uint32_t zero_seed = 0;
    // Looks for the first seed whose first draw is 0. The upper bound keeps the loop finite, and
    // the check below stops the test if no such seed turns up.
    for (uint32_t s = 1; s < 2000000 && zero_seed == 0; ++s) {
        crt_srand(s);
        if (crt_rand() == 0) zero_seed = s;
    }
    ASSERT_NE(zero_seed, 0u);
    // The search has already used up the draw, so the generator is seeded again to make 0 the next
    // number.
    crt_srand(zero_seed);
    itm2_t it;
    // A seed argument of 0 asks for a drawn one. No flags are given, so the locked chest gets the
    // default material.
    make_chest(it, 900, 4, 0, 0);
    EXPECT_NE(it.seed, 0) << "a drawn 0 would read as an emptied chest";
    EXPECT_EQ(it.lv, 4);
    EXPECT_EQ(it.count(), 1);
    EXPECT_TRUE(chest_is_locked(it));
    EXPECT_EQ(it.mat, chest_mat_default);

    // The same chest is made again without reseeding in between, so each seed comes from a later
    // state of the generator.
    crt_srand(5);
    std::set<int32_t> seeds;
    for (int i = 0; i < 8; ++i) {
        make_chest(it, 900, 1, 0, 0);
        seeds.insert(it.seed);
    }
    EXPECT_GT(seeds.size(), 1u) << "chests made with seed 0 differ";

    // A seed other than 0 is taken over as it is. Template 901 has no lock, so the request for a
    // material is ignored.
    make_chest(it, 901, 1, 42, chest_f_mat);
    EXPECT_EQ(it.seed, 42);
    EXPECT_FALSE(chest_is_locked(it));
    EXPECT_EQ(it.mat, 0) << "a chest without a lock never gets a material";

    // By level: variants whose lv_mod plus the template's level is above the level stay out.
    std::set<int32_t> mats;
    bool edged = false;
    // At level 7 with a template level of 3, variant 11 just fits (4 + 3 = 7), while 12 would need
    // 9 + 3 = 12. Three hundred seeds give both permitted materials and the edge a chance to
    // appear.
    for (uint32_t s = 1; s <= 300; ++s) {
        crt_srand(s);
        make_chest(it, 903, 7, 1, chest_f_mat);
        mats.insert(it.mat);
        edged |= (it.flags & itm_f_edged) != 0;
        if (it.mat == 12) EXPECT_EQ(it.flags & itm_f_edged, 0u) << "only 1010 and 11 are edged";
    }
    EXPECT_EQ(mats, (std::set<int32_t>{11, 1010})) << "12 needs level 12, -1 is no material";
    EXPECT_TRUE(edged);

    std::set<int32_t> subs;
    for (uint32_t s = 1; s <= 300; ++s) {
        crt_srand(s);
        // Template 901 may be coloured, and the result is either no colour or one of the ids in
        // bag_cids.
        make_chest(it, 901, 1, 1, chest_f_clr);
        subs.insert(it.sub);
        // The same item is used again right after it may have received a colour, so this also
        // shows that making a chest overwrites the old one.
        make_chest(it, 900, 1, 1, chest_f_clr);
        EXPECT_EQ(it.sub, 0) << "template without flag 0x1 takes no colour";
    }
    EXPECT_EQ(subs, (std::set<int32_t>{0, 2, 3}));

    chest_empty(it);
    EXPECT_TRUE(chest_is_emptied(it));
    EXPECT_EQ(it.lv, 0);
}

TEST_F(ChestTest, BagNameAndIconParts)
{
    itm2_t it(900, 1);
    it.mat = 1010;
    it.flags = itm_f_edged | itm_f_locked;
    it.sub = 3;
    it.seed = 5;
    // The parts come in a fixed order: material key, edge, colour key. Each is left out when it
    // does not apply.
    EXPECT_EQ(u8(bag_icon_suffix(it)), "_pine_edged_green");
    EXPECT_EQ(u8(bag_clr_word(it)), "Green");
    // The lock takes precedence: the chest has a seed and so is full, but "Full" is shown only
    // once the locked flag is gone.
    EXPECT_EQ(u8(bag_state_word(it)), "Locked");
    it.flags = 0;
    // Colour 4 is in the colour table but missing from bag_cids, and that list decides what a bag
    // may show.
    it.sub = 4;  // a colour, but not a bag colour
    EXPECT_EQ(u8(bag_icon_suffix(it)), "_pine");
    EXPECT_EQ(u8(bag_clr_word(it)), "");
    EXPECT_EQ(u8(bag_state_word(it)), "Full");
    it.seed = 0;
    EXPECT_EQ(u8(bag_state_word(it)), "") << "an emptied bag";
    it.mat = 77;
    it.sub = 2;
    EXPECT_EQ(u8(bag_icon_suffix(it)), "_blue") << "an unknown material adds nothing";
    // The seed alone would read as a full bag; the template's type is what keeps the state word
    // empty.
    itm2_t sword(902, 1);
    sword.seed = 3;
    EXPECT_EQ(u8(bag_state_word(sword)), "");
}

TEST_F(ChestTest, OpeningNeedsAFullUnlockedChest)
{
    itm2_t it(900, 1);
    it.seed = 5;
    it.lv = 2;
    it.flags = itm_f_locked;
    int shown = 0;
    bool took = false;
    // The callback counts how often the contents are shown and answers with the current value of
    // took. Both are captured by reference, so changing took below changes the answer.
    auto take = [&](std::vector<itm2_t>&) { return ++shown, took; };
    // The callback is not reached while the chest is locked: the count is still 1 after the next,
    // successful opening.
    EXPECT_FALSE(open_bag_item(it, take)) << "the empty unlock hook refuses";
    EXPECT_EQ(it.seed, 5);
    chest_unlock(it);
    // The result tells that the chest was opened, not that something was taken. Because the seed
    // survives, the chest can be opened a second time.
    EXPECT_TRUE(open_bag_item(it, take));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(it.seed, 5) << "shown but not taken: the chest keeps its contents";
    EXPECT_EQ(it.lv, 2);
    took = true;
    EXPECT_TRUE(open_bag_item(it, take));
    EXPECT_EQ(shown, 2);
    // Only a callback that returns true empties the chest, and after that the contents are no
    // longer offered.
    EXPECT_TRUE(chest_is_emptied(it));
    EXPECT_FALSE(open_bag_item(it, take)) << "an emptied chest stays shut";
    EXPECT_EQ(shown, 2);
}

}  // namespace chest_test
