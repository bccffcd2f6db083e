// A slot's files told whole or damaged before anything is read: the text every writer makes, the
// clock file's keys and values by save version, and which faults refuse a slot and which set a
// file aside.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/utf.h"
#include "menus/pty_files.h"
#include "menus/slot_check.h"
#include "menus/slot_index.h"
#include "rules/session.h"
#include "support/temp_program_dir.h"

namespace slot_check_test {

// Reasons and paths come back as Str; turned into UTF-8 they can be searched with find, compared
// with plain literals and printed by a failing test.
std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// "main.txt" as today's writer writes it, fixed world.
const std::string main_now = "wld_seed=4242\r\nday=12\r\nsec=3600\r\nspd=1\r\nvp=10,20\r\nretrap_seed_mod=0\r\n"
                             "fix_loc_id=0\r\nfix_loc_lv=0\r\nfix_loc_seed=0\r\nlast_upd_my_lv=7\r\nlast_upd_my_sz=2\r\n"
                             "delay_bus_evts_day=0\r\ndelay_high_rsk_day=0\r\n";

// Each row goes through slot_text_problem alone, with no file name, version or key list, so what
// is tested here holds for text in general and not for one file's keys.
TEST(SlotCheck, TextEveryWriterMakesIsToldFromDamagedText)
{
    // Low byte first after the mark FF FE, each character followed by a zero byte. Adding the zero
    // byte is enough because main_now is plain ASCII.
    std::string utf16 = "\xff\xfe";
    for (char c : main_now) utf16 += std::string{c, '\0'};
    struct row_t {
        const char* name;
        // Bytes as they would lie on disk. The control byte row splits its literal after \x0b
        // because a hex escape takes every hex digit that follows, and the b of "b=2" is one. The
        // cut row keeps 193 / 3 = 64 bytes, which ends inside the key retrap_seed_mod with no line
        // end after it.
        std::string bytes;
        const char* why;  // a piece of the reason ("" whole)
    } rows[] = {
        {"a whole text", main_now, ""},
        {"emptied", "", "empty"},
        {"UTF-16 with its mark", utf16, "UTF-16"},
        {"cut in a line", main_now.substr(0, main_now.size() / 3), "cut short"},
        {"a line break flipped into a control byte", "a=1\r\x0b" "b=2\r\n", "control character"},
        {"a number beyond 64 bits", "a=99999999999999999999\r\n", "beyond 64 bits"},
        {"the largest 64-bit number", "a=9223372036854775807\r\n", ""},
        {"a byte that is no UTF-8", "a=\xc3\r\n", "no UTF-8"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string why = u8s(slot_text_problem(r.bytes));
        // An empty piece needs its own branch: find("") succeeds at position 0 in any text, so the
        // search below would pass whatever reason came back.
        if (*r.why == 0)
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(r.why), std::string::npos) << why;
    }
}

TEST(SlotCheck, ClockFileKeysAndValuesByVersion)
{
    // Swaps one value and keeps the line's \r\n, since the replaced part ends before the \r. The
    // first match is taken, which matters for "day=": it also ends delay_bus_evts_day= and
    // delay_high_rsk_day=, but the clock's own day line stands before them. The key must be
    // present, or replace throws.
    auto with = [](std::string text, const std::string& key, const std::string& value) {
        const size_t at = text.find(key + "=");
        const size_t end = text.find('\r', at);
        // The value may carry a line break of its own. For fix_loc_lv the value "0\r\nfix_loc_x"
        // gives the lines "fix_loc_lv=0" and "fix_loc_x", the second with no = in it.
        return text.replace(at, end - at, key + "=" + value);
    };
    // Takes the line out together with its line end, so the rest is still well-formed text and the
    // absent key is the one thing left to report.
    auto without = [](std::string text, const std::string& key) {
        const size_t at = text.find(key + "=");
        return text.erase(at, text.find('\n', at) + 1 - at);
    };
    // The four keys that are enough at version 45. The same text serves as the clock of the older
    // generated slots in the disk test below.
    const std::string v45 = "wld_seed=1\r\nday=3\r\nsec=0\r\nspd=1\r\n";
    struct row_t {
        const char* name;
        std::string bytes;
        // The version decides which keys must be there: last_upd_my_sz is demanded at 46 and not
        // at 45. The value rows stand on both sides of a limit: day 1 and 1000000 pass while 0 and
        // 2147483647 do not, second 86399 passes and 86400 does not, and the seed -2147483649 is
        // one below the smallest 32-bit number.
        int32_t ver;
        // A generated world's clock also needs the ae_ keys. The same main_now passes with false
        // and is refused for ae_days with true.
        bool gen;
        const char* why;
    } rows[] = {
        {"today's file", main_now, save_ver_current, false, ""},
        {"today's generated world lacks the event keys", main_now, save_ver_current, true, "ae_days"},
        {"today's generated world", main_now + "ae_days=-10\r\nae_chkd=0\r\nae_seed=0\r\nae_i=0\r\n", save_ver_current,
         true, ""},
        {"cut before its last key", without(main_now, "delay_high_rsk_day"), save_ver_current, false,
         "delay_high_rsk_day"},
        {"version 46 keeps the party's level", without(main_now, "last_upd_my_sz"), 46, false, "last_upd_my_sz"},
        {"version 45 had no party level", v45, 45, false, ""},
        {"version 45 without its clock", without(v45, "sec"), 45, false, "sec"},
        {"day 1", with(main_now, "day", "1"), save_ver_current, false, ""},
        {"day 0", with(main_now, "day", "0"), save_ver_current, false, "outside"},
        {"day 1000000", with(main_now, "day", "1000000"), save_ver_current, false, ""},
        {"day 2147483647", with(main_now, "day", "2147483647"), save_ver_current, false, "outside"},
        {"second 86399", with(main_now, "sec", "86399"), save_ver_current, false, ""},
        {"second 86400", with(main_now, "sec", "86400"), save_ver_current, false, "outside"},
        {"a negative speed", with(main_now, "spd", "-1"), save_ver_current, false, "outside"},
        {"a seed beyond 32 bits", with(main_now, "wld_seed", "-2147483649"), save_ver_current, false, "32 bits"},
        {"a line without its =", with(main_now, "fix_loc_lv", "0\r\nfix_loc_x"), save_ver_current, false,
         "no key=value line"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        // The version and the kind of world are passed in here, so these rows need neither a
        // folder nor the global save_ver that the disk tests set.
        const std::string why = u8s(slot_main_problem(r.bytes, r.ver, r.gen));
        if (*r.why == 0)
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(r.why), std::string::npos) << why;
    }
}

// A slot on disk: the vital files refuse it, the others are set aside; the files are only read.
class SlotCheckDisk : public TempProgramDirTest {
protected:
    // check() overwrites the global save_ver, so the value found when the fixture was built is put
    // back; otherwise the last version tried would leak into tests that run later.
    void TearDown() override { save_ver = keep_ver; }
    slot_check_t check(int32_t ver, bool gen = false)
    {
        // slot_check takes no version, so the one to test is set in the global first. The text of
        // ver.txt stays "49" whatever version a row asks for.
        save_ver = ver;
        return slot_check(prog.file("slot/"), gen);
    }
    void whole_slot()
    {
        // Starting from an empty folder removes what an earlier row left: its damaged file, copies
        // kept aside, an index or a pipe.
        std::filesystem::remove_all(prog.path() / "slot");
        prog.write("slot/ver.txt", "49");
        prog.write("slot/main.txt", main_now);
        prog.write("slot/my_pty.txt",
                   "ver=3\r\nname=P\r\ngold=10\r\npcs=1001\r\nfmt_tpl=0\r\n"
                   "fmt=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\nwins=0\r\nbag_i=0\r\nsort_cfg=0\r\n");
        prog.write("slot/my_pty_adv.txt", "wld_id=1\r\nflags=0\r\nwld_px=3000,900\r\nloc_id=0\r\nloc_lyr=0\r\nloc_fld=0\r\n"
                                          "loc_pt=-1,-1\r\nloc_flip=0\r\ntown_tab=0\r\nsup=5\r\nmat=20\r\nrep=0\r\n"
                                          "today_rests=0\r\njobs=_\r\ndead_pcs=_\r\nrsv_pcs=_\r\n");
        // Eight bytes with the line end. Later tests lean on this length: "gold=9\r\n" has the
        // same one, and the message about a changed bank names 8 bytes.
        prog.write("slot/bank.txt", "gold=0\r\n");
        // Each id in my_qsts must have its row under [qsts]: with the row of 1006 cut off, the
        // journal is damaged. The reverse is allowed, as 1005 has a row here and is not in the
        // list.
        prog.write("slot/qsts.txt", "my_qsts=1004,1006\n\n[qsts]\n1004=1,0,1,0,0,{2}\n1005=0,0,0,0,0,{}\n"
                                    "1006=0,0,1,0,0,{0,0}\n");
    }
    // The generated world's slot: the party on a cell, the clock with its events, and the world's
    // files: parameters, terrain, three sites, their data, the roads and the world parties.
    void whole_gen_slot()
    {
        // Builds on the plain slot and then changes what differs, so a change to whole_slot
        // reaches the generated slot as well.
        whole_slot();
        std::filesystem::remove(prog.path() / "slot/qsts.txt");
        prog.write("slot/main.txt", main_now + "ae_days=-10\r\nae_chkd=0\r\nae_seed=0\r\nae_i=0\r\n");
        std::string adv = prog.read("slot/my_pty_adv.txt");
        // 15 is the length of "wld_px=3000,900". The new text is shorter, so the count must follow
        // the old text and not the new one.
        adv.replace(adv.find("wld_px=3000,900"), 15, "wld_pt=40,50");
        prog.write("slot/my_pty_adv.txt", adv);
        prog.write("slot/wlds/1_info.txt", "wmap=1\r\n\r\n[info]\r\nsz=160x100\r\nseed=7\r\n");
        // The last row has no line end and the slot still passes, so the rule that a file must end
        // with a complete line does not hold for the terrain.
        prog.write("slot/wlds/1_terrs.txt", "0011\r\n0122");
        prog.write("slot/wlds/1_sites.txt", sites_now);
        // Site 3 has no row here though the site list names it, and the slot passes: the data need
        // not cover every site.
        prog.write("slot/wlds/1_sites_d.txt", "1=id pop prs g\n\n1 900 3 40\n\n2 300 1 5\n\n");
        // Both keys are needed at version 49. The rows below show road_ps alone refused there and
        // accepted at version 48.
        prog.write("slot/wlds/1_misc.txt", "road_ps=40,50;41,50\r\nroad_sites=1;2\r\n");
        // Party 12 has a row here and one among the places, and the counter below stands at 13,
        // the next number after it.
        prog.write("slot/wlds/1_ptys_1.txt", "id tp src\n\n   12 1  40, 51 00000004    77   3 2    0   0  0    0  0\n");
        prog.write("slot/wlds/1_ptys_d.txt", "id pt states dir act sub_act\n\n   12   40,  52 0 -1  0 0\n");
        prog.write("slot/wlds/1_ptys_i.txt", "next=13\r\nnews=_\r\ndels=_\r\n");
    }
    // The count in the first line matches the three rows, and the ids run 1, 2, 3 without gap or
    // repeat; the damaged lists below break one of these at a time. At version 49 a count of 5
    // over three rows is refused, while version 30 accepts 4 over the same three. The third site
    // shows that the name may be left out.
    const std::string sites_now = "sites v1 3 // id type img_var x y[ name]\n\n   1  1  0  40  50 Aber\n"
                                  "   2  2  1  60  20 Bryn\n   3  7  0  90  80\n";
    // Gives the faults as one string to compare: paths with the slot's folder cut off, in the
    // order the check lists them, each followed by a space. So "" means no fault, and an expected
    // "main.txt " must keep its last space.
    std::string vital(const slot_check_t& c) const
    {
        std::string s;
        for (const slot_fault_t& f : c.vital) s += u8s(f.path).substr(u8s(prog.file("slot/")).size()) + " ";
        return s;
    }
    // The same for the files that are set aside and do not refuse the slot.
    std::string other(const slot_check_t& c) const
    {
        std::string s;
        for (const slot_fault_t& f : c.other) s += u8s(f.path).substr(u8s(prog.file("slot/")).size()) + " ";
        return s;
    }
    // Read when the fixture is built, before any check() of that test. GoogleTest builds a new
    // fixture for each test, so the value is taken afresh each time.
    int32_t keep_ver = save_ver;
};

TEST_F(SlotCheckDisk, VitalFilesRefuseTheSlotAndOthersAreSetAside)
{
    // Both kinds of slot must pass undamaged first; without that, a fault reported in a row below
    // could come from the sample files and not from the row's change.
    whole_slot();
    EXPECT_EQ(vital(check(49)), "");
    EXPECT_EQ(other(check(49)), "");
    whole_gen_slot();
    EXPECT_EQ(vital(check(49, true)), "");
    EXPECT_EQ(other(check(49, true)), "");
    struct row_t {
        const char* name;
        const char* file;
        // The UTF-16 rows pass a length because their text holds zero bytes, and a string made
        // from the bare literal would stop at the first. For the configuration that is 2 bytes of
        // mark and 5 characters of 2 bytes, 12 in all.
        std::string bytes;  // "-" deletes the file
        int32_t ver;
        const char* vital;
        const char* other;
        bool gen = false;  // a generated world's slot
    } rows[] = {
        {"no version", "ver.txt", "", 0, "ver.txt ", ""},
        {"a version later than today's", "ver.txt", "", 50, "ver.txt ", ""},
        {"version 30 over today's clock file", "ver.txt", "", 30, "ver.txt ", ""},
        {"version 8 over today's clock file", "ver.txt", "", 8, "ver.txt ", ""},
        {"no ver.txt (version 1) over today's files", "ver.txt", "", 1, "ver.txt ", ""},
        {"the clock emptied", "main.txt", "", 49, "main.txt ", ""},
        {"the clock missing", "main.txt", "-", 49, "main.txt ", ""},
        {"the party emptied", "my_pty.txt", "", 49, "my_pty.txt ", ""},
        {"a party of no member", "my_pty.txt",
         "ver=3\r\nname=P\r\ngold=10\r\npcs=_\r\nfmt_tpl=0\r\nfmt=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
         "wins=0\r\nbag_i=0\r\nsort_cfg=0\r\n",
         49, "my_pty.txt ", ""},
        {"the party's place cut", "my_pty_adv.txt", "wld_id=1\r\nflags=0\r\nwld_px=3000,900\r\n", 49, "my_pty_adv.txt ", ""},
        {"supplies beyond 32 bits", "my_pty_adv.txt",
         "wld_id=1\r\nflags=0\r\nwld_px=3000,900\r\nloc_id=0\r\nloc_lyr=0\r\nloc_fld=99999999999\r\nloc_pt=-1,-1\r\n"
         "loc_flip=0\r\ntown_tab=0\r\nsup=-99999999999\r\nmat=20\r\nrep=0\r\ntoday_rests=0\r\njobs=_\r\ndead_pcs=_\r\n"
         "rsv_pcs=_\r\n",
         49, "my_pty_adv.txt ", ""},
        {"the bank emptied", "bank.txt", "", 49, "", "bank.txt "},
        {"the bank cut", "bank.txt", "gold=0", 49, "", "bank.txt "},
        {"the configuration in UTF-16", "adv_cfg.txt", std::string("\xff\xfe" "a\0=\0" "1\0\r\0\n\0", 12), 49, "", "adv_cfg.txt "},
        {"the world parties emptied", "wld_ptys.txt", "", 49, "", "wld_ptys.txt "},
        {"a journal of no quest", "qsts.txt", "my_qsts=_\n\n[qsts]\n", 49, "", ""},
        {"the journal cut after its list", "qsts.txt", "my_qsts=1004,1006\n", 49, "", "qsts.txt "},
        {"the journal cut before its last row", "qsts.txt", "my_qsts=1004,1006\n\n[qsts]\n1004=1,0,1,0,0,{2}\n", 49,
         "", "qsts.txt "},
        {"the journal's list cut", "qsts.txt", "my_qsts=1004,10\n", 49, "", "qsts.txt "},
        {"the roads emptied", "wlds/1_misc.txt", "", 49, "wlds/1_misc.txt ", "", true},
        {"the roads missing", "wlds/1_misc.txt", "-", 49, "wlds/1_misc.txt ", "", true},
        {"the roads cut after a line", "wlds/1_misc.txt", "road_ps=40,50;41,50\r\n", 49, "wlds/1_misc.txt ", "", true},
        {"the roads of an older slot", "wlds/1_misc.txt", "road_ps=40,50\r\n", 48, "", "", true},
        {"the site data cut in a line", "wlds/1_sites_d.txt", "1=id pop prs g\n\n1 900 3", 49, "wlds/1_sites_d.txt ",
         "", true},
        {"the site data missing", "wlds/1_sites_d.txt", "-", 49, "wlds/1_sites_d.txt ", "", true},
        {"a site id flipped into a repeat", "wlds/1_sites.txt",
         "sites v1 3 // c\n\n   1  1  0  40  50 Aber\n   2  2  1  60  20 Bryn\n   2  7  0  90  80\n", 49,
         "wlds/1_sites.txt ", "", true},
        {"a site id flipped into a gap", "wlds/1_sites.txt",
         "sites v1 3 // c\n\n   1  1  0  40  50 Aber\n   4  2  1  60  20 Bryn\n   3  7  0  90  80\n", 49,
         "wlds/1_sites.txt ", "", true},
        {"a space between a site's numbers flipped", "wlds/1_sites.txt",
         "sites v1 3 // c\n\n   1  1  0  40  50 Aber\n   2  2  1! 60  20 Bryn\n   3  7  0  90  80\n", 49,
         "wlds/1_sites.txt ", "", true},
        {"a site count flipped", "wlds/1_sites.txt",
         "sites v1 5 // c\n\n   1  1  0  40  50 Aber\n   2  2  1  60  20 Bryn\n   3  7  0  90  80\n", 49,
         "wlds/1_sites.txt ", "", true},
        {"an older site list counts one more", "wlds/1_sites.txt",
         "sites v1 4 // c\n\n   1  1  0  40  50 Aber\n   2  2  1  60  20 Bryn\n   3  7  0  90  80\n", 30, "", "",
         true},
        {"a kind's parties emptied", "wlds/1_ptys_1.txt", "", 49, "", "wlds/1_ptys_1.txt ", true},
        {"the news of parties cut in a line", "wlds/1_ptys_0.txt", "id tp src\n\n   13 1  4", 49, "",
         "wlds/1_ptys_0.txt ", true},
        {"the parties' places in UTF-16", "wlds/1_ptys_d.txt", std::string("\xff\xfe" "i\0d\0\r\0\n\0", 10), 49, "",
         "wlds/1_ptys_d.txt ", true},
        {"the parties' counter cut", "wlds/1_ptys_i.txt", "next=13\r\nnews", 49, "", "wlds/1_ptys_i.txt ", true},
        {"a key of the parties' counter flipped", "wlds/1_ptys_i.txt", "next=13\r\nnewr=_\r\ndels=_\r\n", 49, "",
         "wlds/1_ptys_i.txt ", true},
        {"a space in a party's row flipped", "wlds/1_ptys_1.txt",
         "id tp src\n\n   12 1  40,!51 00000004    77   3 2    0   0  0    0  0\n", 49, "", "wlds/1_ptys_1.txt ", true},
        {"a space in a party's place flipped", "wlds/1_ptys_d.txt", "id pt\r\n\r\n   12   40,! 52 0 -1  0 0\r\n", 49,
         "", "wlds/1_ptys_d.txt ", true},
        {"the parties' one list of an older slot emptied", "wlds/1_ptys.txt", "", 45, "", "wlds/1_ptys.txt ", true},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        r.gen ? whole_gen_slot() : whole_slot();
        // An older generated slot: below version 46 the clock file had no party level.
        if (r.gen && r.ver < 46)
            prog.write("slot/main.txt", "wld_seed=1\r\nday=3\r\nsec=0\r\nspd=1\r\n");
        // Rows for ver.txt change nothing on disk; the version alone, given to check() through
        // save_ver, makes the fault. Their empty bytes do not mean an emptied file.
        if (std::string(r.file) != "ver.txt") {
            if (r.bytes == "-")
                std::filesystem::remove(prog.path() / "slot" / r.file);
            else
                prog.write(std::string("slot/") + r.file, r.bytes);
        }
        // Read after the damage is done, so the comparison below shows that the check left the
        // damaged file as it found it. It does not compare with the whole file.
        const std::string before = prog.read(std::string("slot/") + r.file);
        const slot_check_t c = check(r.ver, r.gen);
        EXPECT_EQ(vital(c), r.vital);
        EXPECT_EQ(other(c), r.other);
        if (r.bytes != "-") EXPECT_EQ(prog.read(std::string("slot/") + r.file), before) << "the check only reads";
    }
    // A slot of the oldest layout needs no clock file, only its binary party or characters.
    std::filesystem::remove_all(prog.path() / "slot");
    // The folder now holds a party in text and nothing else. That does not count as the binary
    // party, so the fault names my.pty, a file that is not there.
    prog.write("slot/my_pty.txt", "my_pty v1\nsup=7 mat=20 rep=0\n");
    EXPECT_EQ(vital(check(1)), "my.pty ");
    // One character file is enough to stand in for my.pty, and its content is not judged here: the
    // word "binary" passes.
    prog.write("slot/units/pc_1.u", "binary");
    EXPECT_EQ(vital(check(1)), "");
}

// A named pipe in a slot, in place of a file or beside them, is damaged without being opened (a
// reader would wait on it for ever): in place of a vital file it refuses the slot, elsewhere it is
// set aside by its name; the rename moves the pipe, never what is written into it.
TEST_F(SlotCheckDisk, ANamedPipeIsDamagedWithoutBeingOpened)
{
    const struct {
        const char* file;
        const char* vital;
        const char* other;
    } rows[] = {
        {"desc.txt", "", "desc.txt "},
        {"main.txt", "main.txt ", ""},
        {"units/4002.txt", "", "units/4002.txt "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        whole_slot();
        const std::filesystem::path pipe = prog.path() / "slot" / r.file;
        // whole_slot makes no units folder, and mkfifo does not create folders.
        std::filesystem::create_directories(pipe.parent_path());
        // mkfifo fails on a name that exists, and main.txt was just written by whole_slot. For the
        // other names there is nothing to remove, which is no error.
        std::filesystem::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
        const slot_check_t c = check(49);
        EXPECT_EQ(vital(c), r.vital);
        EXPECT_EQ(other(c), r.other);
        // Both lists are walked, so the reason is tested wherever the pipe was reported, and any
        // further fault with another reason fails the test.
        for (const auto* list : {&c.vital, &c.other})
            for (const slot_fault_t& f : *list)
                EXPECT_NE(u8s(f.why).find("no regular file"), std::string::npos) << u8s(f.why);
        // A pipe in place of main.txt refuses the slot, so there is nothing to set aside. The next
        // whole_slot clears it away.
        if (*r.other == 0)
            continue;
        std::vector<std::string> told;
        // The hooks are shared by the whole program, so a copy is kept. The new tell refers to the
        // local told and must be taken out before told goes out of scope at the end of this round.
        const pf_hooks_t keep = pf_hooks();
        pf_hooks().tell = [&](const Str& t) { told.push_back(u8s(t)); };
        slot_set_aside(prog.file("slot/"), c.other);
        pf_hooks() = keep;
        // What slot_set_aside was told outlives the call and affects later index writes, as the
        // test of a slot without its index shows. A call with no folder and no faults ends that,
        // so it does not reach other tests.
        slot_set_aside(Str(), {});
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("kept as " + std::string(r.file) + ".bad"), std::string::npos) << told[0];
        // A copy would have to read the pipe or would leave an ordinary file; finding a pipe under
        // the new name shows that it was renamed.
        EXPECT_TRUE(std::filesystem::is_fifo(prog.path() / "slot" / (std::string(r.file) + ".bad")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pipe)));
        EXPECT_EQ(other(check(49)), "") << "a pipe kept aside is not looked at again";
    }
}

// The slot's index: each listed file held to the length and checksum its save wrote, so that a cut
// at a line end, a changed byte or a missing file is damaged where the file's own checks pass. A
// damaged index is set aside itself and no file is judged by it.
TEST_F(SlotCheckDisk, TheIndexHoldsEveryListedFileToWhatTheSaveWrote)
{
    // The sums are stored in the slots' indexes. If the calculation changed, files listed by an
    // earlier save would look changed though nobody touched them, so a known value pins it.
    EXPECT_EQ(slot_checksum("123456789"), 0xCBF43926u) << "the CRC-32 check value";
    const Str folder = prog.file("slot/");
    // The slot written as a save writes it: every file in one set, the index last.
    auto save = [&](const std::vector<std::string>& names) {
        // The set is opened before the files are written and committed after the index, so files
        // and index take effect together. Each file is written back with its own bytes. A failed
        // ASSERT leaves this lambda and not the test, which then goes on.
        file_set_t set(folder);
        for (const std::string& n : names)
            ASSERT_TRUE(atomic_write_file(prog.file("slot/" + n), prog.read("slot/" + n)));
        ASSERT_TRUE(slot_index_write(folder, set));
        ASSERT_TRUE(set.commit());
    };
    // The six files whole_slot writes. A name added there must be added here too if the index is
    // to be tested on it.
    const std::vector<std::string> all = {"ver.txt", "main.txt", "my_pty.txt", "my_pty_adv.txt", "bank.txt", "qsts.txt"};
    // Ends after the line of delay_bus_evts_day, at 171 of 193 bytes. The row that uses it cuts
    // that line as well, leaving 149 bytes that still end with a line end.
    const std::string main_line_end = main_now.substr(0, main_now.find("delay_high_rsk_day"));
    struct row_t {
        const char* name;
        const char* file;
        // For files.txt a text other than "" or "-" is not the new content but the start of the
        // index line to work on. The gold row leaves it empty because its bytes are made from the
        // file on disk.
        std::string bytes;  // "-" deletes the file
        const char* vital;
        const char* other;
    } rows[] = {
        {"the clock cut at a line end", "main.txt", main_line_end.substr(0, main_line_end.rfind("delay_bus")), "main.txt ",
         ""},
        {"the clock missing", "main.txt", "-", "main.txt ", ""},
        {"the party's gold changed, same length", "my_pty.txt", "", "my_pty.txt ", ""},
        {"the journal cut after a whole row", "qsts.txt", "my_qsts=1004,1006\n\n[qsts]\n1004=1,0,1,0,0,{2}\n", "",
         "qsts.txt "},
        {"the bank missing", "bank.txt", "-", "", "bank.txt "},
        {"the bank's text changed, same length", "bank.txt", "gold=9\r\n", "", "bank.txt "},
        {"the index cut at a line end", "files.txt", "ver.txt=", "", "files.txt "},
        {"the index emptied", "files.txt", "", "", "files.txt "},
        {"a length in the index changed", "files.txt", "bank.txt=", "", "files.txt "},
        {"the index deleted: read as before", "files.txt", "-", "", ""},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.name);
        whole_slot();
        save(all);
        // Written by save() and not yet touched, the slot must pass; otherwise the index itself
        // would be at fault before the row does its damage.
        ASSERT_EQ(vital(check(49)) + other(check(49)), "") << "a whole slot with its index";
        const std::string path = std::string("slot/") + r.file;
        std::string bytes = r.bytes;
        // The row's name chooses this branch, and "cut" in a name chooses below, so a renamed row
        // is damaged in another way.
        if (std::string(r.name).find("gold changed") != std::string::npos) {
            bytes = prog.read(path);
            // Seven characters for seven: the length in the index still fits and the party file is
            // still well formed, so the checksum is what tells the change.
            bytes.replace(bytes.find("gold=10"), 7, "gold=99");
        } else if (std::string(r.file) == "files.txt" && !bytes.empty() && bytes != "-") {
            // A line of the index: the index cut after it, or its length made 9.
            const std::string index = prog.read(path);
            const size_t at = index.find(bytes);
            ASSERT_NE(at, std::string::npos) << index;
            // An index line reads name=length,checksum. The cut keeps everything up to the end of
            // the ver.txt line. The other case turns "bank.txt=8," into "bank.txt=9,"; the row
            // expects files.txt to be reported and not bank.txt, so a wrong index must be noticed
            // before its lines are used.
            bytes = std::string(r.name).find("cut") != std::string::npos
                        ? index.substr(0, index.find('\n', at) + 1)
                        : index.substr(0, at + bytes.size()) + "9" + index.substr(index.find(',', at));
        }
        if (bytes == "-")
            std::filesystem::remove(prog.path() / path);
        else
            prog.write(path, bytes);
        const slot_check_t c = check(49);
        EXPECT_EQ(vital(c), r.vital);
        EXPECT_EQ(other(c), r.other);
    }
    // The index of a save that wrote some files keeps the lines of the others while they hold what
    // it listed: the bank changed since is listed no more (its own checks alone judge it).
    whole_slot();
    save(all);
    // Changed outside a save, so the bytes no longer fit the line the index holds for the bank.
    prog.write("slot/bank.txt", "gold=5\r\n");
    // Writes main.txt alone. The index must carry over the line of the journal, which still fits,
    // and drop the bank's; keeping that line would report a bank whose own text is whole.
    save({"main.txt"});
    const std::string index = prog.read("slot/files.txt");
    EXPECT_NE(index.find("qsts.txt="), std::string::npos) << index;
    EXPECT_EQ(index.find("bank.txt="), std::string::npos) << index;
    EXPECT_EQ(vital(check(49)) + other(check(49)), "");
    std::filesystem::remove(prog.path() / "slot/qsts.txt");
    EXPECT_EQ(other(check(49)), "qsts.txt ") << "a listed file missing";
}

TEST_F(SlotCheckDisk, SetAsideKeepsTheBytesBesideAndNeverReplacesAnOlderCopy)
{
    whole_slot();
    // The faults are built by hand and no check runs, so the text need not look like a bank file.
    // It only has to differ between the two rounds to show which copy went where.
    prog.write("slot/bank.txt", "first");
    slot_set_aside(prog.file("slot/"), {{prog.file("slot/bank.txt"), Str(u"it was cut short")}});
    prog.write("slot/bank.txt", "second");
    // bank.txt.bad is taken by the first copy, so this one goes to the next free name,
    // bank.txt.bad.2. A rename onto the first name would have lost the older bytes.
    slot_set_aside(prog.file("slot/"), {{prog.file("slot/bank.txt"), Str(u"it was cut short")}});
    EXPECT_FALSE(std::filesystem::exists(prog.path() / "slot/bank.txt"));
    EXPECT_EQ(prog.read("slot/bank.txt.bad"), "first");
    EXPECT_EQ(prog.read("slot/bank.txt.bad.2"), "second");
}

// A slot without its index (an older version's, or one a player deleted) is listed whole by its
// next save: the files it writes and every file it keeps, not the ones kept aside, a writer's
// temporary file, or a file that the load found damaged and could not keep aside.
TEST_F(SlotCheckDisk, ASlotWithoutItsIndexIsListedWholeByItsNextSave)
{
    const Str folder = prog.file("slot/");
    // Lists the names in the index in the order they stand there, which the expected strings below
    // rely on, and passes over the index's own sum= line. The walk needs a line end after the last
    // line too: find would otherwise give npos, and npos + 1 is 0, the start again.
    auto names = [&] {
        std::string out;
        const std::string index = prog.read("slot/files.txt");
        for (size_t at = 0; at < index.size(); at = index.find('\n', at) + 1)
            if (const size_t eq = index.find('=', at); eq < index.find('\n', at) && index.compare(at, 4, "sum=") != 0)
                out += index.substr(at, eq - at) + " ";
        return out;
    };
    whole_slot();
    prog.write("slot/desc.txt", "A party in the hills\n");
    prog.write("slot/units/1001.txt", "name=Ada\r\n");
    prog.write("slot/locs/1_105.txt", "room=1\r\n");
    prog.write("slot/bank.txt.bad", "gold=1\r\n");
    prog.write("slot/units/1001.txt.bad.2", "name=A\r\n");
    prog.write("slot/units/1002.txt.tmp4242.7", "name=B\r\n");
    // The load found the journal damaged and could not keep it aside: it is still there.
    const std::string journal = prog.read("slot/qsts.txt");
    // This call moves the journal away and records it as damaged; writing it back below gives the
    // state after a move that failed. The text is whole, so its absence from the next index comes
    // from that record and not from its content.
    slot_set_aside(folder, {{prog.file("slot/qsts.txt"), Str(u"it was cut short")}});
    prog.write("slot/qsts.txt", journal);
    {
        file_set_t set(folder);
        // The one file this save writes itself. The other names expected below come from what lies
        // in the folder.
        ASSERT_TRUE(atomic_write_file(prog.file("slot/main.txt"), main_now));
        ASSERT_TRUE(slot_index_write(folder, set));
        ASSERT_TRUE(set.commit());
    }
    EXPECT_EQ(names(), "bank.txt desc.txt locs/1_105.txt main.txt my_pty.txt my_pty_adv.txt units/1001.txt ver.txt ");
    EXPECT_EQ(vital(check(49)) + other(check(49)), "");
    // Each kept file is held from now on.
    prog.write("slot/units/1001.txt", "name=Eve\r\n");
    prog.write("slot/desc.txt", "");
    EXPECT_EQ(other(check(49)), "desc.txt units/1001.txt ");
    // A whole index that lacks a kept file (written by an older save) gains it at the next save;
    // a listed file changed since is listed no more.
    prog.write("slot/locs/1_106.txt", "room=2\r\n");
    {
        file_set_t set(folder);
        // No file is written in this set, only the index. The changed unit and the emptied
        // description lose their lines, the new 1_106.txt gains one, and the journal stays out
        // because it is still recorded as damaged.
        ASSERT_TRUE(slot_index_write(folder, set));
        ASSERT_TRUE(set.commit());
    }
    EXPECT_EQ(names(), "bank.txt locs/1_105.txt locs/1_106.txt main.txt my_pty.txt my_pty_adv.txt ver.txt ");
    // The load of another game's slot says nothing of this one's files.
    slot_set_aside(prog.file("other_game/slot/"), {{prog.file("other_game/slot/bank.txt"), Str(u"it was cut short")}});
    std::filesystem::remove(prog.path() / "slot/files.txt");
    {
        file_set_t set(folder);
        ASSERT_TRUE(slot_index_write(folder, set));
        ASSERT_TRUE(set.commit());
    }
    EXPECT_NE(names().find("bank.txt "), std::string::npos) << names();
    EXPECT_NE(names().find("qsts.txt "), std::string::npos) << names();
    slot_set_aside(Str(), {});
}

// A file changed after the save says the way back: the bytes as found are kept as "<name>.bad", and
// a change made by hand is kept by deleting the index. A refused slot keeps the file where it is.
TEST_F(SlotCheckDisk, AFileChangedAfterTheSaveSaysTheWayBack)
{
    const Str folder = prog.file("slot/");
    whole_slot();
    {
        file_set_t set(folder);
        // Each file is written with the bytes it already has, which gives the index lines for all
        // six to be held to afterwards.
        for (const char* n : {"ver.txt", "main.txt", "my_pty.txt", "my_pty_adv.txt", "bank.txt", "qsts.txt"})
            ASSERT_TRUE(atomic_write_file(prog.file(std::string("slot/") + n), prog.read(std::string("slot/") + n)));
        ASSERT_TRUE(slot_index_write(folder, set));
        ASSERT_TRUE(set.commit());
    }
    std::string pty = prog.read("slot/my_pty.txt");
    pty.replace(pty.find("gold=10"), 7, "gold=99");
    prog.write("slot/my_pty.txt", pty);
    // 12 bytes with the line end where the save wrote "gold=0\r\n" with 8; the message below must
    // give both numbers.
    prog.write("slot/bank.txt", "gold=12345\r\n");
    const slot_check_t c = check(49);
    // Both lists are compared at once, with a bar between them. It has to be an ASSERT because
    // vital[0] is read next and must exist.
    ASSERT_EQ(vital(c) + "| " + other(c), "my_pty.txt | bank.txt ");
    const std::string refused = u8s(c.vital[0].why);
    EXPECT_NE(refused.find("changed after the save"), std::string::npos) << refused;
    EXPECT_NE(refused.find("a change made by hand is kept by deleting files.txt from the slot"), std::string::npos)
        << refused;
    EXPECT_EQ(refused.find(".bad"), std::string::npos) << "a refused slot keeps the file where it is: " << refused;
    std::vector<std::string> told;
    const pf_hooks_t keep = pf_hooks();
    pf_hooks().tell = [&](const Str& t) { told.push_back(u8s(t)); };
    // With the first name already taken the copy becomes bank.txt.bad.2, so the message must give
    // the name really used, in the way back as well.
    prog.write("slot/bank.txt.bad", "gold=1\r\n");
    slot_set_aside(folder, c.other);
    pf_hooks() = keep;
    slot_set_aside(Str(), {});
    ASSERT_EQ(told.size(), 1u);
    for (const char* piece : {"bank.txt is damaged (it was cut or changed after the save: it holds 12 bytes where the "
                              "save wrote 8)",
                              "the file as it was found is kept as bank.txt.bad.2",
                              "A change made by hand is kept by putting bank.txt.bad.2 back as bank.txt and deleting "
                              "files.txt from the slot."})
        EXPECT_NE(told[0].find(piece), std::string::npos) << told[0];
    // The copy holds the bytes as they were found and not those of the save, which is what lets a
    // change made by hand be put back.
    EXPECT_EQ(prog.read("slot/bank.txt.bad.2"), "gold=12345\r\n");
}

}  // namespace slot_check_test
