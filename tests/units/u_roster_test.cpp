// Tests of the roster: the placeholders and the fallback unit, the look-ups by id and key, the NPC
// registry's maps, moving characters between the party and the registry, and the registry's save
// and load by game mode and save version.
#include "units/make/u_roster.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/kv_doc.h"
#include "support/temp_program_dir.h"
#include "u_pty_fixture.h"
#include "units/save/u_save.h"

namespace {

using ints = std::vector<int32_t>;

// Registry unit: a blank unit with an id and a key added to the registry.
unit_t* add_npc(int32_t id, const char* key)
{
    auto u = std::make_unique<unit_t>();
    u->id = id;
    u->k = StrA(std::string_view(key));
    // Taken before the move, since the registry owns the unit from the next line on.
    unit_t* p = u.get();
    npc_add(std::move(u));
    return p;
}

// Ids of a list of units.
ints ids_of(const std::vector<unit_t*>& us)
{
    ints out;
    for (const unit_t* u : us) out.push_back(u->id);
    return out;
}

TEST_F(PtyTest, PlaceholdersAreFoundByReserveListsButNotByIdLookUps)
{
    make_placeholders();
    // The loop needs the placeholder ids to be consecutive, with the slot placeholders up to
    // ph_null and the group placeholders from ph_pty on.
    for (int32_t id = ph_free; id <= ph_enemies; ++id) {
        ASSERT_NE(ph_unit(id), nullptr);
        EXPECT_EQ(ph_unit(id)->id, id);
        EXPECT_EQ(ph_unit(id)->skl_pts, 0);
        EXPECT_EQ(is_slot_ph(ph_unit(id)), id <= ph_null) << id;
        EXPECT_EQ(is_group_ph(ph_unit(id)), id >= ph_pty) << id;
        EXPECT_TRUE(is_placeholder(ph_unit(id)));
    }
    EXPECT_EQ(ph_unit(ph_enemies)->btl.side, 1);
    EXPECT_EQ(u8(ph_unit(ph_free)->face), "ico/u_face_free");
    EXPECT_EQ(ph_unit(7), nullptr);
    EXPECT_EQ(&blank_unit(), ph_unit(ph_null));

    EXPECT_EQ(&u_by_id(5), &fallback_unit()) << "not the group placeholder";
    unit_t* n = add_npc(4001, "hedra");
    std::vector<unit_t*> out;
    // Ids 5 and 1 give placeholders here although u_by_id(5) gives the fallback unit. Id 9999
    // belongs to nobody and is left out, and the others keep the order of the list.
    reserve_units({5, 4001, 9999, 1}, out);
    EXPECT_EQ(out, (std::vector<unit_t*>{ph_unit(ph_pty), n, ph_unit(ph_free)}));
    EXPECT_FALSE(is_placeholder(n));
    EXPECT_FALSE(is_placeholder(nullptr));
}

TEST_F(PtyTest, LookUpsPreferThePartyByIdAndTheRegistryByKey)
{
    unit_t* m = add_member(1001, 1, 5);
    m->k = StrA(std::string_view("sam"));
    // The member and this unit share both id and key, so each look-up below shows which side it
    // asks first: the party by id, the registry by key.
    unit_t* r = add_npc(1001, "sam");
    unit_t* r2 = add_npc(4002, "");
    EXPECT_EQ(&u_by_id(1001), m);
    EXPECT_EQ(&u_by_key("sam"), r);
    EXPECT_EQ(&u_by_id(4002), r2);
    EXPECT_EQ(&u_by_key("nobody"), &fallback_unit());
    EXPECT_EQ(&u_by_id(77), &fallback_unit());
    // A missing character gives the fallback unit here, the same one u_by_id gives.
    EXPECT_EQ(&npc_or_blank(77), &fallback_unit());
    EXPECT_EQ(pty_pc_by_key("sam"), m);
    EXPECT_EQ(pty_pc_by_key(""), nullptr);
    EXPECT_EQ(npc_by_key(""), nullptr) << "a keyless unit is in the id map only";
    EXPECT_EQ(npc_by_id(4002), r2);
    EXPECT_TRUE(npc_exists(4002));
    EXPECT_EQ(find_by_id(1001, plyr_pty().members), m);
    EXPECT_EQ(find_by_id(5, plyr_pty().members), nullptr);
}

TEST_F(PtyTest, RemovedFromTheRegistryAUnitLivesOnMarked)
{
    add_npc(4001, "a");
    unit_t* b = add_npc(4002, "b");
    add_npc(4003, "c");
    // Removal hands the unit over to the caller, so b stays valid as long as got holds it.
    std::unique_ptr<unit_t> got = npc_remove(b);
    ASSERT_EQ(got.get(), b);
    // The mark is not cleared on removal and says nothing about whether the unit is in the
    // registry now.
    EXPECT_EQ(b->in_reg, 1);
    EXPECT_EQ(npc_ids(), (ints{4001, 4003}));
    EXPECT_EQ(npc_by_id(4002), nullptr);
    EXPECT_EQ(npc_by_key("b"), nullptr);
    EXPECT_NE(npc_by_key("c"), nullptr);
    // The unit is still alive in got, but it is looked for in the registry and not found, so the
    // result is null and got stays the one owner.
    EXPECT_EQ(npc_remove(b), nullptr) << "not there any more";
    npc_clear();
    EXPECT_TRUE(npc_units().empty());
    EXPECT_EQ(npc_by_key("a"), nullptr);
}

TEST_F(PtyTest, JoiningAndLeavingMoveOwnershipAndPostOnlyWhenAsked)
{
    unit_t* n = add_npc(7, "wren");
    u_pc_id_ctr = 1200;
    npc_join(n, false);
    EXPECT_EQ(plyr_pty().members, (std::vector<unit_t*>{n}));
    // The id 7 is replaced by the counter's value; a later join finds 1200 and leaves it.
    EXPECT_EQ(n->id, 1200) << "numbered on joining";
    EXPECT_EQ(npc_by_key("wren"), nullptr);
    EXPECT_EQ(log.size(), 1u) << "the joined notice";
    // The flag decides about the post alone; the notice is logged either way.
    EXPECT_EQ(pty_changed_posts(), 0);

    leave_party_by_key("wren", true);
    EXPECT_TRUE(plyr_pty().members.empty());
    // The same object goes back to the registry and is found by its key again.
    EXPECT_EQ(npc_by_key("wren"), n);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(pty_changed_posts(), 1);

    npc_join_by_key("wren", true);
    EXPECT_EQ(plyr_pty().members.size(), 1u);
    EXPECT_EQ(n->id, 1200) << "keeps its id";
    // The count starts anew at each reading, so this is the post of the second join alone.
    EXPECT_EQ(pty_changed_posts(), 1);

    // A null unit and an unknown key do nothing: no post and no fourth notice.
    npc_join(nullptr, true);
    npc_join_by_key("nobody", true);
    leave_party(nullptr, true);
    EXPECT_EQ(pty_changed_posts(), 0);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(PtyTest, ParkedFollowersComeBackInTheirOrder)
{
    add_member(1001, 1, 5);
    add_member(1002, 1, 5);
    add_member(1003, 1, 5);
    // The first member stays. The others move to the registry, and rsv_pcs notes their ids in
    // party order, which is the order they come back in.
    park_followers();
    EXPECT_EQ(ids_of(plyr_pty().members), (ints{1001}));
    EXPECT_EQ(plyr_pty().rsv_pcs, (ints{1002, 1003}));
    EXPECT_EQ(npc_ids(), (ints{1002, 1003}));
    unpark_followers();
    EXPECT_EQ(ids_of(plyr_pty().members), (ints{1001, 1002, 1003}));
    EXPECT_TRUE(plyr_pty().rsv_pcs.empty());
    EXPECT_TRUE(npc_ids().empty());
    // One post for parking and one for the return, though four moves were made.
    EXPECT_EQ(pty_changed_posts(), 2);
}

TEST_F(PtyTest, MemberIdsNumberOnlyWhenAsked)
{
    add_member(3, 1, 5);
    add_member(1005, 1, 5);
    u_pc_id_ctr = 1100;
    EXPECT_EQ(member_ids(plyr_pty(), false), (ints{3, 1005}));
    // Asked to number, the call replaces 3 with the counter's 1100 and keeps 1005, which already
    // is a character's id.
    EXPECT_EQ(member_ids(plyr_pty(), true), (ints{1100, 1005}));
    add_member(0, 1, 5);
    assign_ids_all();
    // The counter moved on when 1100 was given out, so the member without an id gets 1101.
    EXPECT_EQ(plyr_pty().members[2]->id, 1101);
}

// One row of the registry's loading: game mode, save version, what the document lists, the
// files present, the result, the ids then registered and those whose file failed. A story
// character that stands in for a failed file is new ("Saved" is the name of every file read).
struct npc_load_row_t {
    int mode;
    int32_t ver;
    const char* doc;
    const char* old_doc;  // "npcs.txt" (null: none)
    // An id the document lists but that is missing here is the case of a file that fails.
    ints files;
    bool ok;
    ints ids;
    ints failed;
};

TEST_F(PtyTest, RegistryLoadsByModeAndSaveVersion)
{
    // The characters mode 2 starts with whenever a save gives it nobody.
    const ints story = {4001, 4002, 4003, 4004, 4005};
    // In mode 2 version 8 ignores the list, version 12 takes it from npcs.txt and version 17 from
    // the document. An empty list "_" is a good result in mode 1, while in mode 2 it fails and
    // brings the story characters.
    const npc_load_row_t rows[] = {
        {1, 49, "npcs=2001,2002", nullptr, {2001, 2002}, true, {2001, 2002}, {}},
        {1, 49, "npcs=_", nullptr, {}, true, {}, {}},
        // One file that does not read costs only its own character.
        {1, 49, "npcs=2001,2003,2002", nullptr, {2001, 2002}, false, {2001, 2002}, {2003}},
        {1, 49, "npcs=2003", nullptr, {}, false, {}, {2003}},
        {2, 8, "npcs=2001", nullptr, {2001}, true, story, {}},
        {2, 12, "npcs=2002", "npcs=2001", {2001, 2002}, true, {2001}, {}},
        {2, 16, "", nullptr, {2001}, false, story, {}},
        {2, 17, "npcs=2001,2002", "npcs=2002", {2001, 2002}, true, {2001, 2002}, {}},
        {2, 17, "npcs=_", nullptr, {}, false, story, {}},
        {2, 49, "npcs=2001,2003", nullptr, {2001}, false, {2001}, {2003}},
        // A story character whose file fails starts anew in its place; the others stay as saved.
        {2, 49, "npcs=4001,4003,2001,4005", nullptr, {4001, 2001, 4005}, false, {4001, 4003, 2001, 4005}, {4003}},
        // Nothing of the list reads: the story characters, as with no list.
        {2, 49, "npcs=0", nullptr, {}, false, story, {0}},
        {2, 49, "npcs=2003,4002", nullptr, {}, false, story, {2003, 4002}},
    };
    for (const npc_load_row_t& r : rows) {
        temp_program_dir_t dir;
        for (int32_t id : r.files) {
            unit_t u;
            u.id = id;
            u.name = S("Saved");
            save_file_id(u, dir.dir(), id);
        }
        if (r.old_doc) dir.write("npcs.txt", r.old_doc);
        game_mode = static_cast<game_mode_t>(r.mode);
        // The registry outlives a row, so the characters of the row before have to go first.
        npc_clear();
        kv_doc_t doc;
        doc.parse_text(S(r.doc));
        const std::string what = "mode " + std::to_string(r.mode) + " version " + std::to_string(r.ver) + " " + r.doc;
        // The leading -1 shows that npc_load empties the list even when no file fails.
        ints failed = {-1};
        EXPECT_EQ(npc_load(doc, dir.dir(), r.ver, &failed), r.ok) << what;
        EXPECT_EQ(npc_ids(), r.ids) << what;
        if (r.ver > 8) EXPECT_EQ(failed, r.failed) << what;
        for (int32_t id : r.ids) {
            ASSERT_NE(npc_by_id(id), nullptr) << what << " " << id;
            EXPECT_EQ(npc_by_id(id)->in_reg, 1);
            // A listed character with a file carries the name "Saved". Story character 4003
            // replacing its failed file must not, which tells a new character from a read one.
            const bool read = std::find(r.files.begin(), r.files.end(), id) != r.files.end() && r.ver > 8;
            EXPECT_EQ(u8(npc_by_id(id)->name) == "Saved", read) << what << " " << id;
        }
    }
}

TEST_F(PtyTest, RegistrySavesItsListAndCharacterFiles)
{
    temp_program_dir_t dir;
    game_mode = gm_arena;
    add_npc(2001, "a")->name = S("Ash");
    add_npc(2002, "")->name = S("Bel");
    kv_doc_t doc;
    npc_save(doc, dir.dir());
    EXPECT_EQ(u8(doc.out), "npcs=2001,2002\n");
    npc_clear();
    kv_doc_t in;
    // The written text is fed straight back, so writer and reader are checked against each other.
    in.parse_text(doc.out);
    ASSERT_TRUE(npc_load(in, dir.dir(), 49));
    ASSERT_NE(npc_by_key("a"), nullptr);
    EXPECT_EQ(u8(npc_by_key("a")->name), "Ash");
    EXPECT_EQ(u8(npc_by_id(2002)->name), "Bel");

    npc_clear();
    kv_doc_t empty;
    npc_save(empty, dir.dir());
    // An empty registry writes "_" instead of leaving the key out, so the list is there and known
    // to be empty.
    EXPECT_EQ(u8(empty.out), "npcs=_\n");
}

}  // namespace
