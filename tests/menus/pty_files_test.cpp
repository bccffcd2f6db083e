// The party file and the members' character files, with a fake unit and party in place of the
// real ones.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/io.h"
#include "base/utf.h"
#include "menus/pty_files.h"
#include "menus/save_tree.h"
#include "save_state_guard.h"
#include "support/temp_program_dir.h"

namespace {

// Fake unit: an id, a name and a changed mark in a two-key character file.
class fake_unit_t : public pf_unit_t {
public:
    int32_t id = 0;
    Str name;
    bool dirty = false;
    bool placeholder = false;
    // Counted before the save is tried, so a failed write counts too; a count of 0 proves the
    // member was skipped.
    int32_t writes = 0;
    std::function<void()> on_write;  // runs as the file is written

    int32_t unit_id() const override { return id; }
    void set_unit_id(int32_t v) override { id = v; }
    bool changed() const override { return dirty; }
    void clear_changed() override { dirty = false; }
    bool write_file(const Str& path) override
    {
        // The count and the callback come before the document is built, so on_write sees the disk
        // as it was before this member's file is touched.
        ++writes;
        if (on_write)
            on_write();
        kv_doc_t doc;
        doc.put_int("id", id);
        doc.put_str("name", name);
        return doc.save(path, fe_utf8);
    }
    bool read_file(const Str& path) override
    {
        kv_doc_t doc;
        // The name is the one key a file must have. A text such as "id=1002" followed by a cut
        // "na" has no name, so the read fails even though its id is intact.
        if (!doc.load(path, fo_bytes_utf8) || !doc.get_str("name", name))
            return false;
        // The id is optional: when the key is missing the read still succeeds, which lets the
        // tests use files that hold only "name=A".
        doc.get_int("id", id);
        return true;
    }
};

// Fake party: a name, a format version and its members.
class fake_party_t : public pf_party_t {
public:
    Str name;
    int32_t ver = 3;
    int32_t binary_reads = 0;
    // -1 means read_doc has not run; otherwise this is the mode the reader passed through.
    int32_t last_mode = -1;
    pf_unit_list_t list;

    void write_doc(kv_doc_t& doc) override
    {
        if (name.empty())
            return;  // nothing to write: the file goes
        doc.put_int("ver", ver);
        doc.put_str("name", name);
        Str ids;
        std::vector<int32_t> v;
        // The ids are taken from the members at the moment of the call, so new members must have
        // their final ids before the party document is filled. Otherwise the list would name files
        // that do not exist.
        for (auto& u : list)
            v.push_back(u->unit_id());
        int_vec_append_list(v, ids);
        doc.put_text("pcs", ids);
    }
    // Hands the member ids back through ids and leaves the list alone; turning ids into loaded
    // members is the caller's work.
    void read_doc(kv_doc_t& doc, std::vector<int32_t>& ids, int32_t mode) override
    {
        last_mode = mode;
        // Cleared first because the field starts at 3: a file with no "ver" key must count as
        // format 0, not as the current one.
        ver = 0;
        doc.get_int("ver", ver);
        doc.get_str("name", name);
        doc.get_int_vec("pcs", ids);
    }
    int32_t format_ver() const override { return ver; }
    void read_binary(const Str&) override { ++binary_reads; }
    pf_unit_list_t& members() override { return list; }
};

class PtyFilesTest : public TempProgramDirTest {
protected:
    save_state_guard_t guard;
    // Members are initialised before the constructor body runs, so this copy holds the hooks as
    // they were before the fakes go in.
    pf_hooks_t old_hooks = pf_hooks();
    // The next id to hand out. The hook returns the value and then steps it, so after six new
    // characters it stands at 1007.
    int32_t counter = 1001;
    std::vector<std::string> told;  // the player's messages

    PtyFilesTest()
    {
        world_kind = wk_fixed;
        save_ver = save_ver_current;
        // Loaded members are created through this hook, which is what makes the unchecked cast in
        // unit() valid for lists filled by the reader.
        pf_hooks().new_unit = [] { return std::make_unique<fake_unit_t>(); };
        pf_hooks().placeholder_pc = [] {
            auto u = std::make_unique<fake_unit_t>();
            u->placeholder = true;
            return u;
        };
        // This hook and tell hold a pointer to the fixture, so they must not stay installed after
        // it is destroyed.
        pf_hooks().next_char_id = [this] { return counter++; };
        pf_hooks().tell = [this](const Str& text) { told.push_back(utf8_from_wcs(text.view())); };
        std::filesystem::create_directories(prog.path() / "slot");
    }
    // The body of a destructor runs before the members are destroyed, so old_hooks is still alive
    // here and the hooks that point to this fixture are gone before counter and told are.
    ~PtyFilesTest() override { pf_hooks() = old_hooks; }

    Str folder() const { return prog.file("slot/"); }
    // The cast is unchecked: each member must be a fake_unit_t, made by make() or by one of the
    // hooks.
    static fake_unit_t& unit(pf_unit_list_t& l, size_t i) { return static_cast<fake_unit_t&>(*l[i]); }
    static std::unique_ptr<fake_unit_t> make(int32_t id, const char16_t* name)
    {
        auto u = std::make_unique<fake_unit_t>();
        u->id = id;
        u->name = name;
        return u;
    }
};

TEST_F(PtyFilesTest, NewCharactersTakeCounterIdsBeforeTheirFilesAreWritten)
{
    fake_party_t pty;
    pty.name = u"Wardens";
    // Ids 1 to 6 are replaced in list order by 1001 to 1006, while 2005 is kept and takes nothing
    // from the counter, which therefore ends at 1007.
    for (int32_t id = 1; id <= 6; ++id)
        pty.list.push_back(make(id, u"pc"));
    pty.list.push_back(make(2005, u"old hand"));
    write_party_file(folder(), pty);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(unit(pty.list, i).id, 1001 + i);
    EXPECT_EQ(unit(pty.list, 6).id, 2005);
    EXPECT_EQ(counter, 1007);
    // The keys stand in the order write_doc put them, and the list already carries the new ids, so
    // numbering came before both the member files and this one.
    EXPECT_EQ(prog.read("slot/my_pty.txt"), "ver=3\r\nname=Wardens\r\npcs=1001,1002,1003,1004,1005,1006,2005\r\n");
    EXPECT_EQ(prog.read("slot/units/1003.txt"), "id=1003\r\nname=pc\r\n");
    EXPECT_TRUE(std::filesystem::exists(prog.path() / "slot/units/2005.txt"));

    fake_party_t back;
    ASSERT_TRUE(read_party_file(folder(), back, 0));
    ASSERT_EQ(back.list.size(), 7u);
    EXPECT_EQ(unit(back.list, 6).name, Str(u"old hand"));
    EXPECT_EQ(unit(back.list, 0).id, 1001);
    EXPECT_EQ(back.binary_reads, 0);

    // An empty document deletes the file.
    pty.name = Str();
    // With no name write_doc returns without putting a key, and that empty document is what makes
    // the writer remove the file.
    write_party_file(folder(), pty);
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "slot/my_pty.txt"));
}

TEST_F(PtyFilesTest, MissingMemberFileLoadsAPlaceholderInItsPlace)
{
    prog.write("slot/my_pty.txt", "ver=3\r\nname=P\r\npcs=1001,1002,1003\r\n");
    prog.write("slot/units/1001.txt", "name=A\r\n");
    // The length is given because the text starts with a zero byte; without it the string would
    // end there and the file would be empty.
    prog.write("slot/units/1002.txt", std::string("\x00\xFF\x01", 3));  // unreadable
    prog.write("slot/units/1003.txt", "name=C\r\n");
    fake_party_t pty;
    ASSERT_TRUE(read_party_file(folder(), pty, 0));
    ASSERT_EQ(pty.list.size(), 3u);
    EXPECT_FALSE(unit(pty.list, 0).placeholder);
    EXPECT_TRUE(unit(pty.list, 1).placeholder);
    // The file gave no id, so this one can only come from the party's list. It keeps the member's
    // place when the party is saved again.
    EXPECT_EQ(unit(pty.list, 1).id, 1002);
    EXPECT_EQ(unit(pty.list, 2).name, Str(u"C"));

    // Without the placeholder flag the load stops at the member, keeping those before it.
    pf_unit_list_t list;
    // With flags 0 the failure at 1002 ends the load: 1001 is in the list and 1003 is not tried.
    EXPECT_FALSE(units_load_ids(folder(), list, {1001, 1002, 1003}, 0));
    EXPECT_EQ(list.size(), 1u);

    // Mode 1 reads the party alone.
    fake_party_t head;
    // read_doc still runs and receives the ids, but no member is loaded from them.
    ASSERT_TRUE(read_party_file(folder(), head, 1));
    EXPECT_TRUE(head.list.empty());
    EXPECT_EQ(head.last_mode, 1);
    EXPECT_EQ(head.name, Str(u"P"));
}

TEST_F(PtyFilesTest, OlderSaveVersionsAndTheGeneratedWorld)
{
    // Up to save version 3 the file carries a header that must be "my_pty v1" over six lines.
    save_ver = 3;
    // The six lines after the header are ver, name, pcs, a, b and c.
    prog.write("slot/my_pty.txt", "my_pty v1\r\nver=1\r\nname=Old\r\npcs=_\r\na=1\r\nb=2\r\nc=3\r\n");
    fake_party_t pty;
    ASSERT_TRUE(read_party_file(folder(), pty, 0));
    EXPECT_EQ(pty.name, Str(u"Old"));
    EXPECT_EQ(pty.binary_reads, 1);  // format below 2: the binary file too
    // Only the header differs from the file above, so the refusal comes from "v2" alone.
    prog.write("slot/my_pty.txt", "my_pty v2\r\nver=1\r\nname=Old\r\npcs=_\r\na=1\r\nb=2\r\nc=3\r\n");
    EXPECT_FALSE(read_party_file(folder(), pty, 0));
    std::filesystem::remove(prog.path() / "slot/my_pty.txt");
    fake_party_t none;
    none.name = u"untouched";
    // A party file that does not exist is no error: the call succeeds and the party keeps what it
    // had.
    EXPECT_TRUE(read_party_file(folder(), none, 0));
    EXPECT_EQ(none.name, Str(u"untouched"));

    // Generated world: "pcs/"; only changed units are saved and their marks cleared.
    world_kind = wk_generated;
    save_ver = save_ver_current;
    pf_unit_list_t list;
    // Unit 1500 is unchanged and gets no write. Unit 7 is changed, and its low id is replaced by
    // the counter's first value, so its file is pcs/1001.txt.
    list.push_back(make(1500, u"a"));
    list.push_back(make(7, u"b"));
    unit(list, 1).dirty = true;
    save_unit_list(folder(), list, true);
    EXPECT_EQ(unit(list, 0).writes, 0);
    EXPECT_EQ(unit(list, 1).writes, 1);
    EXPECT_FALSE(unit(list, 1).dirty);
    EXPECT_EQ(prog.read("slot/pcs/1001.txt"), "id=1001\r\nname=b\r\n");
    pf_unit_list_t empty;
    // An empty list returns before its folder is created.
    save_unit_list(prog.file("other/"), empty, false);
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "other"));
}

TEST_F(PtyFilesTest, VersionOneCharacterFiles)
{
    prog.write("slot/units/pc_1.u", "name=one\r\n");
    prog.write("slot/units/pc_2.u", "id=3000\r\nname=two\r\n");
    // Numbers are tried from 1 upwards and the first missing one ends the list, so with no pc_3.u
    // this file is not reached and the read still succeeds.
    prog.write("slot/units/pc_4.u", "name=after a gap\r\n");
    pf_unit_list_t list;
    EXPECT_TRUE(read_units_v1(folder(), list));
    ASSERT_EQ(list.size(), 2u);
    // pc_1.u has no id and takes 1001 from the counter; pc_2.u brings its own 3000, which stands.
    EXPECT_EQ(unit(list, 0).id, 1001);
    EXPECT_EQ(unit(list, 1).id, 3000);
    // This file exists but has no name, so it counts as a failure, where a missing number merely
    // ends the list.
    prog.write("slot/units/pc_3.u", "broken");
    list.clear();
    EXPECT_FALSE(read_units_v1(folder(), list));
    EXPECT_EQ(list.size(), 3u);
}

// The old binary party file belongs to party files of format 1 (below 2); later formats never read it.
TEST_F(PtyFilesTest, BinaryPartyFileOnlyForTheOldFormat)
{
    const struct {
        int32_t format, reads;
    } rows[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        prog.write("slot/my_pty.txt", "ver=" + std::to_string(r.format) + "\r\nname=P\r\npcs=_\r\n");
        fake_party_t pty;
        // Mode 1 leaves the members out, yet the binary file is still read for formats 0 and 1.
        ASSERT_TRUE(read_party_file(folder(), pty, 1));
        EXPECT_EQ(pty.format_ver(), r.format);
        EXPECT_EQ(pty.binary_reads, r.reads);
    }
}

// A process id that no process has any more: a child that has ended and was reaped.
long dead_pid()
{
    const pid_t pid = fork();
    // _exit ends the child without running exit handlers or flushing buffers copied from the test
    // process, so no output appears twice.
    if (pid == 0)
        _exit(0);
    int status = 0;
    // Until it is waited for, an ended child still holds its process id and would look alive to a
    // check by id.
    waitpid(pid, &status, 0);
    return static_cast<long>(pid);
}

TEST_F(PtyFilesTest, DamagedMemberIsKeptAsideToldAndNeverWritten)
{
    prog.write("slot/my_pty.txt", "ver=3\r\nname=P\r\npcs=1001,1002,1003\r\n");
    prog.write("slot/units/1001.txt", "name=A\r\n");
    const std::string cut = "id=1002\r\nna";  // the file of Brand, cut short
    prog.write("slot/units/1002.txt", cut);
    // The plain ".bad" name is taken, so the damaged file must move to ".bad.2" and leave this one
    // as it is.
    prog.write("slot/units/1002.txt.bad", "older damage");
    prog.write("slot/units/1003.txt", "name=C\r\n");
    fake_party_t pty;
    ASSERT_TRUE(read_party_file(folder(), pty, 0));
    ASSERT_EQ(pty.list.size(), 3u);
    EXPECT_EQ(unit(pty.list, 0).name, Str(u"A"));
    EXPECT_EQ(unit(pty.list, 2).name, Str(u"C"));
    EXPECT_TRUE(unit(pty.list, 1).placeholder);
    EXPECT_TRUE(pty.list[1]->refused);
    EXPECT_EQ(unit(pty.list, 1).id, 1002);
    EXPECT_EQ(prog.read("slot/units/1002.txt.bad.2"), cut) << "kept beside the older kept file";
    EXPECT_EQ(prog.read("slot/units/1002.txt.bad"), "older damage");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Character 1002 could not be read"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("units/1002.txt.bad.2"), std::string::npos) << told[0];

    // Saving the party writes the others and never a blank over the refused member.
    unit(pty.list, 0).name = u"A2";
    ASSERT_TRUE(write_party_file(folder(), pty));
    // The refused member is skipped, but its id stays in the party's list below, so it keeps its
    // place between 1001 and 1003.
    EXPECT_EQ(unit(pty.list, 1).writes, 0);
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "slot/units/1002.txt"));
    EXPECT_EQ(prog.read("slot/units/1001.txt"), "id=1001\r\nname=A2\r\n");
    EXPECT_EQ(prog.read("slot/my_pty.txt"), "ver=3\r\nname=P\r\npcs=1001,1002,1003\r\n");

    // Read again: the kept file still stands for the member, which stays refused and unwritten.
    fake_party_t again;
    // Emptied so that the count below covers the second read alone.
    told.clear();
    ASSERT_TRUE(read_party_file(folder(), again, 0));
    ASSERT_EQ(again.list.size(), 3u);
    // 1002.txt no longer exists by now; the member is still refused because of the file kept
    // aside.
    EXPECT_TRUE(again.list[1]->refused);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(prog.read("slot/units/1002.txt.bad.2"), cut);
}

TEST_F(PtyFilesTest, MembersAreWrittenBeforeThePartyFileThatListsThem)
{
    prog.write("slot/my_pty.txt", "ver=3\r\nname=Old\r\npcs=2001\r\n");
    fake_party_t pty;
    pty.name = u"New";
    pty.list.push_back(make(3, u"new hand"));
    std::string seen;
    // Runs in the middle of the party save and records what the party file holds while the member
    // is being written.
    unit(pty.list, 0).on_write = [&] { seen = prog.read("slot/my_pty.txt"); };
    ASSERT_TRUE(write_party_file(folder(), pty));
    EXPECT_EQ(seen, "ver=3\r\nname=Old\r\npcs=2001\r\n") << "a kill here leaves the old party whole";
    EXPECT_EQ(prog.read("slot/my_pty.txt"), "ver=3\r\nname=New\r\npcs=1001\r\n");
}

TEST_F(PtyFilesTest, AFailedWriteKeepsTheOldPartyFileAndTheChangedMark)
{
    prog.write("slot/my_pty.txt", "ver=3\r\nname=Old\r\npcs=2001,2002\r\n");
    fake_party_t pty;
    pty.name = u"New";
    pty.list.push_back(make(2001, u"a"));
    pty.list.push_back(make(2002, u"b"));
    unit(pty.list, 0).dirty = true;
    unit(pty.list, 1).dirty = true;
    // A folder where the second member's file goes.
    std::filesystem::create_directories(prog.path() / "slot/units/2002.txt/inside");
    EXPECT_FALSE(save_unit_list(folder(), pty.list, true));
    EXPECT_FALSE(unit(pty.list, 0).dirty) << "written: the mark goes";
    EXPECT_TRUE(unit(pty.list, 1).dirty) << "not written: the next save tries again";
    // The folder is still in the way, so the save ends with a failure before the party file is
    // replaced.
    EXPECT_FALSE(write_party_file(folder(), pty));
    EXPECT_EQ(prog.read("slot/my_pty.txt"), "ver=3\r\nname=Old\r\npcs=2001,2002\r\n");
}

TEST_F(PtyFilesTest, StaleTemporaryFilesOfKilledWritersGoAtTheNextSave)
{
    const std::string dead = std::to_string(dead_pid());
    const std::string own = std::to_string(getpid());
    // A temporary name is the target's name, ".tmp", the writer's process id, a dot and a number.
    // Character 77 is not in the party, so the clearing has to go by the files in the folder and
    // not by the members.
    const char* const gone[] = {"slot/my_pty.txt.tmp%s.3", "slot/units/1001.txt.tmp%s.0", "slot/units/77.txt.tmp%s.12"};
    // pid 1 always runs: its file may be in the middle of a write.
    const std::string kept[] = {"slot/units/1001.txt.tmp1.4", "slot/units/1001.txt.tmp" + own + ".9",
                                "slot/units/1001.txt.tmp" + dead + ".x", "slot/other.txt"};
    std::vector<std::string> stale;
    for (const char* f : gone) {
        std::string name = f;
        name.replace(name.find("%s"), 2, dead);
        stale.push_back(name);
        prog.write(name, "half");
    }
    // Each of these fails one condition for removal: process 1 is running, this process is
    // running, ".x" is not a number, and other.txt is not a temporary file.
    for (const std::string& f : kept)
        prog.write(f, "x");
    fake_party_t pty;
    pty.name = u"P";
    pty.list.push_back(make(1001, u"a"));
    ASSERT_TRUE(write_party_file(folder(), pty));
    for (const std::string& f : stale)
        EXPECT_FALSE(std::filesystem::exists(prog.path() / f)) << f;
    for (const std::string& f : kept)
        EXPECT_TRUE(std::filesystem::exists(prog.path() / f)) << f;
}

}  // namespace
