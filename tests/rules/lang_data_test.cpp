// The bundled data: alignments, languages, ranks, rule constants and colour ids load cleanly and
// hold what the rules need.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "rules/aln.h"
#include "rules/cid.h"
#include "rules/langs.h"
#include "rules/rconst.h"
#include "rules/urank.h"
#include "rules_fixture.h"

namespace {

// Opens the bundled data for each test and empties the tables afterwards. The tables are global
// and would otherwise carry the bundled content into later tests.
class BundledLangDataTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        debug_capture_t cap;
        open_bundled(cap);
        // A fatal failure in SetUp makes the framework skip the test body, so the body can rely on
        // an open script state.
        ASSERT_NE(sc.L, nullptr);
        ASSERT_TRUE(cap.lines.empty()) << cap.all();
    }
    void TearDown() override
    {
        alns_reset();
        langs_reset();
        rule_consts_reset();
        cids_reset();
        uranks_reset();
        BundledRulesTest::TearDown();
    }
};

TEST_F(BundledLangDataTest, LoadsWithoutComplaint)
{
    debug_capture_t cap;
    load_rule_tables();
    load_alns_langs();
    EXPECT_TRUE(cap.lines.empty()) << cap.all();

    // Every alignment, every group a real group of single alignments, 20 standing for all.
    for (int32_t id = aln_id_min; id <= aln_id_max; ++id) {
        const u_aln_t& a = u_aln_by_id(id);
        EXPECT_FALSE(a.k.empty()) << id;
        EXPECT_NE(u8(a.n), "Text Missing") << id;
        EXPECT_NE(a.mask, 0u) << id;
        // A group lists single alignments, and a single one lists just itself. This rules out a
        // group that names another group.
        for (int32_t n : a.ns) EXPECT_EQ(u_aln_by_id(n).ns, (std::vector<int32_t>{n})) << id << " names " << n;
    }
    for (int32_t id = 1; id <= 19; ++id) EXPECT_TRUE(alns_agree(20, id)) << id;

    std::set<Str> names;
    for (int32_t id = 0; id < lang_count; ++id) {
        EXPECT_FALSE(lang_by_id(id).k.empty()) << id;
        EXPECT_TRUE(names.insert(lang_by_id(id).n).second) << "two languages named alike: " << id;
    }
    EXPECT_EQ(langs_all.size(), 25u);
    EXPECT_GE(langs_norm.size(), 12u);
    // New built characters prefer this language, so it has to be among those they can normally
    // choose.
    EXPECT_NE(std::find(langs_norm.begin(), langs_norm.end(), lang_built_first), langs_norm.end());
    EXPECT_FALSE(lans_rare.empty());
    // A language in both lists would be offered as a normal choice in spite of being rare.
    for (int32_t id : lans_rare)
        EXPECT_EQ(std::find(langs_norm.begin(), langs_norm.end(), id), langs_norm.end()) << "rare and normal: " << id;
    EXPECT_FALSE(get_text(u"s_langs").n.empty());

    for (int32_t r = 1; r <= 4; ++r) EXPECT_FALSE(urank_by_id(r).n.empty()) << r;

    EXPECT_GE(rc::pc_abis.size(), 4u);
    for (const auto& p : rc::pc_abis) EXPECT_EQ(p.size(), 6u);
    // The cast turns a negative index into a huge number, so this one comparison checks both ends
    // of the range.
    EXPECT_LT(static_cast<size_t>(rc::pc_abis_pow), rc::pc_abis.size());
    EXPECT_LT(static_cast<size_t>(rc::pc_abis_bal), rc::pc_abis.size());
    EXPECT_EQ(rc::xp_spds.size(), 8u);
    EXPECT_EQ(rc::rare_rates.size(), 5u);
    // These lists run in parallel with four entries each, so a shorter one would be read past its
    // end by an index valid for the rest.
    for (const rc::ints_t* l : {&rc::mr_ench_maxs, &rc::mr_wond_maxs, &rc::mr_ench_factors, &rc::mr_wond_factors,
                                &rc::mr_ench_dec_pcts, &rc::mr_wond_dec_pcts, &rc::mr_bns_dec_pcts, &rc::mr_mw_pcts,
                                &rc::mr_cs_bow_pcts, &rc::mr_mg_bow_pcts, &rc::mr_top_itm_pcts, &rc::mr_hr_pcts,
                                &rc::mr_elm_pcts, &rc::mr_imm_tox_pcts, &rc::mr_bnc_pcts})
        EXPECT_EQ(l->size(), 4u);
    EXPECT_EQ(rc::mr_exc_enchs.size(), 4u);
    // Sorts a copy, as the order of the constant is its meaning. The sorted copy shows that 0 to 5
    // are each there once.
    std::array<int32_t, 6> abis = rc::def_pri_abis;
    std::sort(abis.begin(), abis.end());
    EXPECT_EQ(abis, (std::array<int32_t, 6>{0, 1, 2, 3, 4, 5})) << "each ability once";
    EXPECT_GT(rc::rd_dc_rng.first, 0);
    EXPECT_LE(rc::rd_dc_rng.first, rc::rd_dc_rng.second);

    EXPECT_GE(cids_table().size(), 4u);
    for (const auto& [id, c] : cids_table()) {
        EXPECT_FALSE(c.n.empty()) << id;
        // The top byte is the opacity, and 0xFF is fully opaque.
        EXPECT_EQ(c.c >> 24, 0xFFu) << id << " is opaque";
    }
}

}  // namespace
