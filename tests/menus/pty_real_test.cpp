// The party files over real characters of the bundled rules: a party of three whose middle member's
// file was cut short loads the other two, keeps the cut file aside and tells the player which
// character it was; saving the party afterwards writes the two and nothing over the third.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "menus/pty_files.h"
#include "menus/save_state_guard.h"
#include "menus/save_tree.h"
#include "rules/u_bld.h"
#include "support/bundled_unit_rules.h"
#include "support/test_env.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"

namespace {

// A party member over a real unit and its character file.
class real_member_t : public pf_unit_t {
public:
    std::unique_ptr<unit_t> u = std::make_unique<unit_t>();
    int32_t id = 0;
    bool placeholder = false;

    int32_t unit_id() const override { return id; }
    void set_unit_id(int32_t v) override { id = v; }
    // Reports no change, so a save limited to changed units would skip these members;
    // write_party_file writes them all the same.
    bool changed() const override { return false; }
    void clear_changed() override {}
    bool write_file(const Str& path) override { return save_file(*u, path); }
    bool read_file(const Str& path) override { return load_file(*u, path); }
};

// A party that lists its members' ids.
class real_party_t : public pf_party_t {
public:
    pf_unit_list_t list;
    // The version and the list are put in whatever the party holds, so the document is not empty
    // and the party file is not removed.
    void write_doc(kv_doc_t& doc) override
    {
        std::vector<int32_t> v;
        for (auto& m : list)
            v.push_back(m->unit_id());
        Str ids;
        int_vec_append_list(v, ids);
        doc.put_int("ver", 3);
        doc.put_text("pcs", ids);
    }
    // Only the ids are read. The format is fixed at 3 below, which keeps the binary party file out
    // of these tests.
    void read_doc(kv_doc_t& doc, std::vector<int32_t>& ids, int32_t) override { doc.get_int_vec("pcs", ids); }
    int32_t format_ver() const override { return 3; }
    void read_binary(const Str&) override {}
    pf_unit_list_t& members() override { return list; }
};

class PtyRealTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // Both sets of hooks are copied before the rules are loaded and the fakes installed, so
        // TearDown can put back what was there before.
        keep_pf_ = pf_hooks();
        keep_gen_ = u_gen_hooks();
        bundled_texts_in();
        lua_open_all();
        bundled_unit_rules_load();
        game_mode = gm_adv;
        world_kind = wk_fixed;
        save_ver = save_ver_current;
        pf_hooks().new_unit = [] { return std::make_unique<real_member_t>(); };
        pf_hooks().placeholder_pc = [] {
            auto m = std::make_unique<real_member_t>();
            m->placeholder = true;
            return m;
        };
        // The members carry ids 2001 to 2003, which a save keeps, so no source of new ids is
        // needed. A member with a low id would need one.
        pf_hooks().next_char_id = nullptr;
        pf_hooks().tell = [this](const Str& text) { told.push_back(utf8_from_wcs(text.view())); };
    }
    void TearDown() override
    {
        // The hooks go back first because tell holds a pointer to this fixture; the rules are
        // reset before the base class takes down its own part.
        pf_hooks() = keep_pf_;
        u_gen_hooks() = keep_gen_;
        bundled_unit_rules_reset();
        LuaTest::TearDown();
        config_close();
    }
    // A developed member of a bundled build.
    static std::unique_ptr<real_member_t> member(int32_t id, int32_t bld, const char16_t* name)
    {
        auto m = std::make_unique<real_member_t>();
        // The id lives in this wrapper and names the file: 2001 is saved as units/2001.txt.
        m->id = id;
        m->u = unit_t::from_bld(bld, 0, 0, Str(name), Str(u"img"), Str(u"face"));
        // Levels are gained one call at a time until the third; a build that starts at 3 or above
        // is left as it is.
        while (m->u->lv < 3)
            u_gain_lv(*m->u, 0);
        return m;
    }

    std::vector<std::string> told;  // the player's messages
    debug_capture_t dev;            // the developer output

private:
    save_state_guard_t modes_;
    pf_hooks_t keep_pf_;
    u_gen_hooks_t keep_gen_;
};

TEST_F(PtyRealTest, AMemberFileCutShortIsKeptAsideAndTheOthersLoad)
{
    // A fixed seed makes the random part of building and levelling the same on each run.
    rnd_seed(11);
    const std::vector<int32_t> blds = u_bld_ids();
    ASSERT_GE(blds.size(), 3u);
    real_party_t pty;
    pty.list.push_back(member(2001, blds[0], u"Ardo"));
    pty.list.push_back(member(2002, blds[1], u"Brand"));
    pty.list.push_back(member(2003, blds[2], u"Cela"));
    const Str folder = prog.file("slot/");
    ASSERT_TRUE(write_party_file(folder, pty));

    // Both texts are taken before the damage: one is the source of the cut, the other is compared
    // after the last save.
    const std::string whole = prog.read("slot/units/2002.txt"), ardo = prog.read("slot/units/2001.txt");
    // Multiplying before dividing keeps the whole-number result close: 250 bytes give 75, where
    // dividing first would give 60.
    const std::string cut = whole.substr(0, whole.size() * 30 / 100);
    prog.write("slot/units/2002.txt", cut);

    real_party_t back;
    ASSERT_TRUE(read_party_file(folder, back, 0));
    ASSERT_EQ(back.list.size(), 3u);
    // The cast holds because both hooks that create members return real_member_t.
    auto m = [&](size_t i) -> real_member_t& { return static_cast<real_member_t&>(*back.list[i]); };
    EXPECT_EQ(m(0).u->name, Str(u"Ardo"));
    EXPECT_EQ(m(2).u->name, Str(u"Cela"));
    EXPECT_EQ(m(0).u->lv, 3);
    EXPECT_TRUE(m(1).placeholder);
    EXPECT_TRUE(m(1).refused);
    // No older kept file is in the way here, so the plain ".bad" name is used.
    EXPECT_EQ(prog.read("slot/units/2002.txt.bad"), cut);
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "slot/units/2002.txt"));
    ASSERT_EQ(told.size(), 1u);
    // The party file lists ids alone, so the name Brand cannot have come from there.
    EXPECT_EQ(told[0], "Character 2002 (Brand) could not be read: its file " + utf8_from_wcs(folder.view()) +
                           "units/2002.txt is damaged and was kept as " + utf8_from_wcs(folder.view()) +
                           "units/2002.txt.bad. The party goes on without it.");
    // The developer output gets its own line about the refusal, apart from the player's message.
    EXPECT_TRUE(dev.has(u"units/2002.txt was refused: ")) << dev.all();

    // The party that was read back is saved, not the original one, so its middle member is the
    // refused placeholder.
    ASSERT_TRUE(write_party_file(folder, back));
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "slot/units/2002.txt")) << "no blank over Brand";
    EXPECT_EQ(prog.read("slot/units/2002.txt.bad"), cut);
    // Ardo went through a load and a second save, so equal text shows that neither step drops or
    // alters anything the file holds.
    EXPECT_EQ(prog.read("slot/units/2001.txt"), ardo) << "write, read and write give the same file";
}

}  // namespace
