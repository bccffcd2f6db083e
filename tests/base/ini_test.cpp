// INI files and the configuration object: the reader's edge cases, the exact bytes written,
// numbers, the object's life on "config.ini", and files it cannot read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/ini.h"
#include "base/io.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "str_test_util.h"
#include "support/temp_program_dir.h"

namespace {

using namespace std::string_literals;

// utf16le: the bytes of a config file as written: FF FE, UTF-16LE, LF as CR LF.
std::string utf16le(std::u16string_view text) {
    // The text is built byte by byte, so the expected file does not depend on the code under test.
    std::string r = "\xFF\xFE";
    for (char16_t c : text) {
        // The s suffix is needed: as a plain literal, "\r\0" would end at its NUL and lose the
        // high byte of the CR. The LF itself is added by the lines below, giving 0D 00 0A 00.
        if (c == u'\n') r += "\r\0"s;
        r.push_back(static_cast<char>(c & 0xFF));
        r.push_back(static_cast<char>(c >> 8));
    }
    return r;
}

using Ini = TempProgramDirTest;

// One file and the object it reads as, shown in the written form (LF line ends).
struct read_case_t {
    const char* name;      // what the case shows
    std::string file;      // file contents
    std::string composed;  // compose_ini after reading
};

TEST_F(Ini, ReaderEdgeCases) {
    // The written form puts the top entries first, then the sections, with an empty line after
    // each non-empty top and each section. Every entry is written with "=", so "lonely" comes back
    // as "lonely=". Sorting is not by code unit: "[main]" goes before "[Main]", although 'M' is
    // the smaller code. The byte FC is not valid UTF-8, so that file is read with one byte per
    // character.
    const read_case_t cases[] = {
        {"repeated key keeps the last", "[Main]\nlang=en\nlang=fr\n", "[Main]\nlang=fr\n\n"},
        {"repeated section starts over", "[Main]\na=1\n[Other]\nb=2\n[Main]\nc=3\n", "[Main]\nc=3\n\n[Other]\nb=2\n\n"},
        {"blanks around = stay", "[Main]\nkey = value\n", "[Main]\nkey = value\n\n"},
        {"value keeps a second =", "x=1=2", "x=1=2\n\n"},
        {"[] is a key", "[]\n", "[]=\n\n"},
        {"spaces inside brackets stay", "  [ A ]  \r\nk=v\r\n", "[ A ]\nk=v\n\n"},
        {"no comments", ";note\n", ";note=\n\n"},
        {"line without =", "lonely\n", "lonely=\n\n"},
        {"line starting with =", "=v\n", "=\n\n"},
        {"top entries first", "t=1\n\n\n[S]\nk=v", "t=1\n\n[S]\nk=v\n\n"},
        {"keys sorted", "[Main]\nb=1\na=2\n", "[Main]\na=2\nb=1\n\n"},
        {"empty section kept", "[Empty]\n", "[Empty]\n\n"},
        {"unclosed header is a key", "[x\n", "[x=\n\n"},
        {"case-sensitive sections", "[Main]\na=1\n[main]\nb=2\n", "[main]\nb=2\n\n[Main]\na=1\n\n"},
        {"UTF-8 with mark", "\xEF\xBB\xBF[Main]\nname=J\xC3\xBCrgen\n", "[Main]\nname=J\u00fcrgen\n\n"},
        {"one byte per character", "[Main]\nname=J\xFCrgen\n", "[Main]\nname=J\u00fcrgen\n\n"},
        {"UTF-16LE with mark", utf16le(u"[Main]\nname=\u4e2d\n"), "[Main]\nname=\u4e2d\n\n"},
    };
    for (const read_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        prog.write("t.ini", c.file);
        CQvIni ini;
        ASSERT_TRUE(ini.read_ini(prog.file("t.ini"), false));
        EXPECT_EQ(u8(ini.compose_ini()), c.composed);
    }
}

// Blanks around "=" belong to the key and the value, so this entry is stored under "key " with its
// trailing blank, and a lookup of "key" would be a different key.
TEST_F(Ini, KeysAndValuesAreNotTrimmedInside) {
    prog.write("t.ini", "[Main]\nkey = value\n");
    CQvIni ini;
    ASSERT_TRUE(ini.read_ini(prog.file("t.ini"), false));
    const key_map_t* main = ini.find_section(u"Main");
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->size(), 1u);
    EXPECT_EQ(u8(main->begin()->first), "key ");
    EXPECT_EQ(u8(main->begin()->second), " value");
    EXPECT_EQ(ini.find_section(u"main"), nullptr);
    // A null section name means the entries above the first header, which is how the tests below
    // reach them.
    EXPECT_EQ(ini.find_section(nullptr), &ini.top);
}

TEST_F(Ini, LongLinesAreReadWhole) {
    prog.write("t.ini", "k=" + std::string(9000, 'x') + "\n" + std::string(20000, 'y') + "=1\n");
    CQvIni ini;
    ASSERT_TRUE(ini.read_ini(prog.file("t.ini"), false));
    ASSERT_EQ(ini.top.size(), 2u);
    EXPECT_EQ(ini.top.at(Str(u"k")).len(), 9000);
    // 'y' sorts after 'k', so the last entry is the one from the second line.
    EXPECT_EQ(ini.top.rbegin()->first.len(), 20000);
}

TEST_F(Ini, BadFilesFailSoftly) {
    CQvIni ini;
    // An entry set beforehand shows whether a failed read clears or changes the maps.
    ini.top[Str(u"kept")] = Str(u"1");
    EXPECT_FALSE(ini.read_ini(prog.file("missing.ini"), false));
    EXPECT_FALSE(ini.read_ini(prog.file("missing.ini"), true));
    // A missing file is an ordinary failure; unreadable() is kept for a file that exists but
    // cannot be taken as text, such as the big-endian one below.
    EXPECT_FALSE(ini.unreadable());
    EXPECT_EQ(ini.top.size(), 1u) << "a failed read leaves the maps alone";

    prog.write("be.ini", "\xFE\xFF\0[\0M"s);
    EXPECT_FALSE(ini.read_ini(prog.file("be.ini"), false));
    EXPECT_TRUE(ini.unreadable());
    EXPECT_EQ(ini.top.size(), 1u);

    // The fixed seed gives the same noise on each run. About a quarter of the bytes are drawn from
    // the characters with a meaning in the format, so that headers and entries do turn up, and odd
    // rounds start with the UTF-16LE mark to reach that decoder. Nothing is compared: the test is
    // that reading and composing end normally.
    std::mt19937 gen(11);
    for (int round = 0; round < 20; ++round) {
        std::string noise(gen() % 5000, '\0');
        for (char& c : noise) c = static_cast<char>(gen() % 4 == 0 ? "[]=\n"[gen() % 4] : gen());
        if (round % 2) noise.insert(0, "\xFF\xFE");
        prog.write("noise.ini", noise);
        CQvIni n;
        if (n.read_ini(prog.file("noise.ini"), false)) n.compose_ini();
    }
}

// The entries are set out of order (b before a, name before cfg_ver) and the sections are expected
// sorted, so the bytes also prove that the order of the calls does not matter.
TEST(IniWrite, GoldenBytes) {
    temp_program_dir_t prog;
    CQvConfig cfg;
    cfg.path = prog.file("config.ini");
    cfg.set_str(u"b", u"2", nullptr);
    cfg.set_int(u"a", -1, nullptr);
    cfg.set_str(u"name", u"J\u00fcrgen \u4e2d", u"Main");
    cfg.set_int(u"cfg_ver", 10, u"Main");
    // A null value is stored as an empty one, and the entry is still written as "x=".
    cfg.set_str(u"x", nullptr, u"Empty");
    // Indexing the map creates the section without any entry; its header is written all the same.
    cfg.sections[Str(u"Void")];
    ASSERT_TRUE(cfg.write_ini());
    EXPECT_EQ(prog.read("config.ini"),
              utf16le(u"a=-1\nb=2\n\n[Empty]\nx=\n\n[Main]\ncfg_ver=10\nname=J\u00fcrgen \u4e2d\n\n[Void]\n\n"));

    // With no top entries the file starts at the first header, right after the mark.
    CQvConfig only_section;
    only_section.path = prog.file("c2.ini");
    only_section.set_str(u"k", u"v", u"S");
    ASSERT_TRUE(only_section.write_ini());
    EXPECT_EQ(prog.read("c2.ini"), utf16le(u"[S]\nk=v\n\n")) << "no empty line for an empty top";
}

TEST(IniWrite, LineBreaksInValuesCannotAddEntries) {
    temp_program_dir_t prog;
    CQvConfig cfg;
    cfg.path = prog.file("config.ini");
    // Written as they are, these line breaks would start a section "Evil" when the file is read
    // again. CR and LF each become one blank, so the CR LF pair leaves two blanks after "a" and
    // the single LF leaves one before "z".
    cfg.set_str(u"name", u"a\r\n[Evil]\nz=1", u"Main");
    ASSERT_TRUE(cfg.write_ini());
    CQvIni back;
    ASSERT_TRUE(back.read_ini(prog.file("config.ini"), false));
    EXPECT_EQ(back.sections.size(), 1u);
    EXPECT_EQ(u8(back.sections.at(Str(u"Main")).at(Str(u"name"))), "a  [Evil] z=1");
}

TEST(IniNumbers, ParsedAsTheShellDoesWithHex) {
    // Parsing takes a leading number and ignores what follows it, so "12abc" is 12 and "0x" is the
    // 0 before the x. Hex may fill all 32 bits, which makes 0xFFFFFFFF equal to -1, while a
    // decimal must fit the signed range. A leading 0 does not mean octal: "010" is 10. Leading
    // zeros do not count towards the size.
    const std::pair<const char16_t*, int32_t> ok[] = {
        {u"0x10", 16}, {u"12abc", 12}, {u"-7", -7}, {u"+5", 5}, {u" 12", 12}, {u"-0x10", -16},
        {u"0X1f", 31}, {u"0x", 0}, {u"0xFFFFFFFF", -1}, {u"010", 10}, {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN}, {u"0x0000000012", 18}, {u"000000000000007", 7},
    };
    for (auto& [text, value] : ok) {
        SCOPED_TRACE(u8(Str(text)));
        int32_t v = 99;
        EXPECT_TRUE(ini_parse_int(text, v));
        EXPECT_EQ(v, value);
    }
    // Too large for 32 bits: refused, never wrapped.
    const std::u16string sevens(100000, u'7');
    // Wrapping would turn some of these into believable numbers: 4294967297 is 2^32 + 1 and would
    // become 1, and 0x100000000 would become 0. The long row of digits would overflow many times
    // over.
    for (const char16_t* bad : {u"abc", u"", u"-", u"x10", u"- 1", u"4294967297", u"2147483648", u"-2147483649",
                                u"0x100000000", u"-0x1FFFFFFFF", sevens.c_str()}) {
        // The trace is cut to 20 characters because one of the inputs has 100000.
        SCOPED_TRACE(u8(Str(bad)).substr(0, 20));
        int32_t v = 99;
        EXPECT_FALSE(ini_parse_int(bad, v));
        // A refused text leaves the caller's value as it was, which lets get_int below keep its
        // default.
        EXPECT_EQ(v, 99);
    }

    // get_int falls back to its default in three cases: no such section, no such key, or a value
    // that is not a number. The try_ forms report the same failures by returning false and leave
    // the output unchanged.
    CQvConfig cfg;
    cfg.set_str(u"hex", u"0x10", u"Main");
    cfg.set_str(u"word", u"abc", u"Main");
    EXPECT_EQ(cfg.get_int(u"hex", 5, u"Main"), 16);
    EXPECT_EQ(cfg.get_int(u"word", 5, u"Main"), 5);
    EXPECT_EQ(cfg.get_int(u"missing", 5, u"Main"), 5);
    EXPECT_EQ(cfg.get_int(u"hex", 5, u"Other"), 5);
    int32_t out = 3;
    EXPECT_FALSE(cfg.try_get_int(out, u"word", u"Main"));
    EXPECT_EQ(out, 3);
    EXPECT_TRUE(cfg.try_get_int(out, u"hex", u"Main"));
    EXPECT_EQ(out, 16);
    // A null default reads as an empty string.
    EXPECT_EQ(u8(cfg.get_str(u"missing", nullptr, u"Main")), "");
    EXPECT_EQ(u8(cfg.get_str(u"missing", u"dflt", u"Main")), "dflt");
    Str s(u"unchanged");
    EXPECT_FALSE(cfg.try_get_str(s, u"word", u"Nope"));
    EXPECT_EQ(u8(s), "unchanged");
    // The _vk forms take the value before the key; swapping the two string arguments would compile
    // and store the entry the wrong way round.
    cfg.set_int_vk(7, u"n", nullptr);
    cfg.set_str_vk(u"v", u"k", nullptr);
    EXPECT_EQ(cfg.get_int(u"n", 0, nullptr), 7);
    EXPECT_EQ(u8(cfg.get_str(u"k", nullptr, nullptr)), "v");
}

TEST_F(Ini, ConfigIsReadOnFirstUseAndWrittenWhenClosed) {
    prog.write("config.ini", "\xEF\xBB\xBF[Main]\nlang=fr\n");
    CQvConfig& cfg = get_config();
    // Callers share one object, so a value set through one reference is seen through the others.
    EXPECT_EQ(&cfg, &get_config());
    EXPECT_EQ(u8(cfg.path), prog.path().string() + "/config.ini");
    EXPECT_EQ(u8(cfg.get_str(u"lang", u"en", u"Main")), "fr");
    cfg.set_str(u"k", u"v", u"New");
    EXPECT_EQ(prog.read("config.ini"), "\xEF\xBB\xBF[Main]\nlang=fr\n") << "setters only change the maps";
    config_close();
    // The file was UTF-8 before; writing gives UTF-16LE whatever encoding was read.
    EXPECT_EQ(prog.read("config.ini"), utf16le(u"[Main]\nlang=fr\n\n[New]\nk=v\n\n"));
}

TEST_F(Ini, ConfigIsWrittenAtProcessExit) {
    // The statement runs in a child process, because std::exit would end the test program itself.
    // The exit must be the normal one, as config_close is not called here and the file is written
    // by what runs during exit. The parent then reads the file the child left in the shared
    // folder.
    EXPECT_EXIT(
        {
            get_config().set_int(u"cfg_ver", 10, u"Main");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(prog.read("config.ini"), utf16le(u"[Main]\ncfg_ver=10\n\n"));
}

// Asking for a value does not store its default, so the new file holds the mark and no entries.
TEST_F(Ini, MissingConfigGivesDefaultsAndIsCreated) {
    EXPECT_EQ(get_config().get_int(u"music", 1, u"Main"), 1);
    config_close();
    EXPECT_EQ(prog.read("config.ini"), "\xFF\xFE"s);
}

// One program folder before the game starts, and what it holds after the settings went through
// one run (read, "ui_scale" read with its default and stored back, written at exit).
struct cfg_case_t {
    const char* name;                                        // what the case shows
    std::string config;                                      // "config.ini" before
    std::vector<std::pair<std::string, std::string>> files;  // other files before
    bool read_only;                                          // "config.ini" made read-only
    std::string written;                                     // "config.ini" after
    std::vector<std::pair<std::string, std::string>> after;  // other files after ("-" = gone)
    std::u16string said;                                     // developer output holds this ("" nothing)
};

// Each case replays one run of the program and then compares the folder. A file that can be read
// is rewritten in place; one that cannot is renamed to a ".bad" name with its bytes unchanged, and
// a new file is written from the defaults.
TEST_F(Ini, ConfigFilesAgainstTheFileWrittenBack) {
    const std::string plain = "[Main]\r\nui_scale=90\r\n";
    const std::string defaults = utf16le(u"[Main]\nui_scale=100\n\n");
    const std::string ninety = utf16le(u"[Main]\nui_scale=90\n\n");
    // At 1100000 bytes this file is over the size limit for settings, whereas the case with 100000
    // digits is still read. Random letters make a kept copy with shifted or missing parts differ
    // from the original.
    std::string letters(1100000, 'a');
    std::mt19937 gen(5);
    for (char& c : letters) c = static_cast<char>('a' + gen() % 26);
    // Dropping the two mark bytes leaves ASCII text with a NUL after each character, and the NULs
    // are what make it count as no text.
    std::string utf16_no_mark = utf16le(u"[Main]\nui_scale=90\n").substr(2);
    const std::string be = "\xFE\xFF\0[\0M\0a\0i\0n\0]"s;
    // The file starts with a good ui_scale=90, yet the result is 100: an unreadable file is
    // refused whole and its good lines are not used.
    const std::string binary = "[Main]\nui_scale=90\n\0\0\x01\x02\xFF"s;
    const std::u16string long_name(20000, u'n');

    // Kept files never replace older ones: with ".bad" and ".bad.2" taken, the next is ".bad.3". A
    // read-only file is neither renamed nor rewritten, even when it is unreadable. In a name such
    // as "config.ini.tmp99999999.0" the first number is a process id. No process has that one, so
    // the file is left over and removed, while process 1 is running and its file stays. Both parts
    // must be numbers, and the name must start with the config file's own.
    const cfg_case_t cases[] = {
        {"plain file", plain, {}, false, ninety, {}, u""},
        {"over-long line read whole, no extra keys",
         "[Main]\nui_scale=90\nname=" + u8(Str(long_name)) + "\n", {}, false,
         utf16le(u"[Main]\nname=" + long_name + u"\nui_scale=90\n\n"), {}, u""},
        {"overflowing number keeps the default", "[Main]\nui_scale=" + std::string(100000, '7') + "\n", {}, false,
         defaults, {{"config.ini.bad", "-"}}, u""},
        {"too large for settings", letters, {}, false, defaults, {{"config.ini.bad", letters}}, u"larger"},
        {"NUL bytes and binary", binary, {}, false, defaults, {{"config.ini.bad", binary}}, u"not a text file"},
        {"UTF-16LE without its mark", utf16_no_mark, {}, false, defaults, {{"config.ini.bad", utf16_no_mark}},
         u"not a text file"},
        {"escape character", plain + "name=a\x1b[31m\r\n", {}, false, defaults,
         {{"config.ini.bad", plain + "name=a\x1b[31m\r\n"}}, u"kept as"},
        {"tab and lone CR are text (a CR is written as a blank)", plain + "name=a\tb\rc\r\n", {}, false,
         utf16le(u"[Main]\nname=a\tb c\nui_scale=90\n\n"), {{"config.ini.bad", "-"}}, u""},
        {"big-endian mark", be, {}, false, defaults, {{"config.ini.bad", be}}, u"config.ini.bad"},
        {"an older kept file stays", binary, {{"config.ini.bad", "older"}, {"config.ini.bad.2", "old"}}, false,
         defaults, {{"config.ini.bad", "older"}, {"config.ini.bad.2", "old"}, {"config.ini.bad.3", binary}},
         u"config.ini.bad.3"},
        {"read-only file is not replaced", plain, {}, true, plain, {}, u"read-only"},
        {"read-only unreadable file stays where it is", binary, {}, true, binary, {{"config.ini.bad", "-"}},
         u"read-only"},
        {"temporary files of a cut write are removed", plain,
         {{"config.ini.tmp99999999.0", "half"}, {"config.ini.tmp99999998.12", "half"},
          {"config.ini.tmp1.0", "writer still running"}, {"config.ini.tmpx.0", "not a temporary file"},
          {"config.ini.tmp99999999.", "not a temporary file"}, {"save.dat.tmp99999999.0", "another file's"}},
         false, ninety,
         {{"config.ini.tmp99999999.0", "-"}, {"config.ini.tmp99999998.12", "-"},
          {"config.ini.tmp1.0", "writer still running"}, {"config.ini.tmpx.0", "not a temporary file"},
          {"config.ini.tmp99999999.", "not a temporary file"}, {"save.dat.tmp99999999.0", "another file's"}},
         u""},
        {"no file", "", {}, false, defaults, {{"config.ini.bad", "-"}}, u""},
    };
    for (const cfg_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so files kept aside by one case cannot change the
        // numbering in the next.
        temp_program_dir_t dir;
        if (!c.config.empty()) dir.write("config.ini", c.config);
        for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
        if (c.read_only) std::filesystem::permissions(dir.path() / "config.ini", std::filesystem::perms(0444));
        // The capture must exist before get_config, because the file is read on first use and the
        // messages about it are given then.
        debug_capture_t out;
        CQvConfig& cfg = get_config();
        // Storing the value that was read puts ui_scale into the file even when the default was
        // used. That is why the default file holds "ui_scale=100", unlike the one in the test for
        // a missing config.
        cfg.set_int(u"ui_scale", cfg.get_int(u"ui_scale", 100, u"Main"), u"Main");
        // Closing writes the file and ends the object, so the next turn's get_config reads the
        // next folder's file.
        config_close();
        // Comparing inside EXPECT_TRUE keeps a failure from printing files of a megabyte; the size
        // and the first 40 bytes are shown instead.
        EXPECT_TRUE(dir.read("config.ini") == c.written) << "written back: " << dir.read("config.ini").size()
                                                          << " bytes, starting " << dir.read("config.ini").substr(0, 40);
        for (const auto& [name, bytes] : c.after) {
            bool exists = std::filesystem::exists(dir.path() / name);
            if (bytes == "-") {
                EXPECT_FALSE(exists) << name;
            } else {
                EXPECT_TRUE(exists && dir.read(name) == bytes) << name;
            }
        }
        // The contents alone would not show a file that was replaced by an equal one with other
        // permissions.
        if (c.read_only) {
            EXPECT_EQ(std::filesystem::status(dir.path() / "config.ini").permissions(), std::filesystem::perms(0444));
        }
        // A case that expects no message fails on any output at all, not just on a known text.
        if (c.said.empty())
            EXPECT_EQ(out.all(), "");
        else
            EXPECT_TRUE(out.has(c.said)) << out.all();
    }
}

TEST_F(Ini, FullDiskLeavesTheOldConfig) {
    // The old file is complete, so a new one cut at any point would differ from it.
    const std::string old = utf16le(u"[Main]\nlang=fr\n\n");
    prog.write("config.ini", old);
    // 500 characters take 1000 bytes in UTF-16, far over the 32 bytes allowed below.
    get_config().set_str(u"long", std::u16string(500, u'z').c_str(), u"Main");
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write fail with an error, much as on a full disk.
        auto handler = signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved;
        // The soft limit alone is lowered. The hard limit stays, so an ordinary user may raise the
        // soft one again afterwards.
        lim.rlim_cur = 32;
        setrlimit(RLIMIT_FSIZE, &lim);
        debug_capture_t out;
        config_close();
        // The limit and the handler are put back before anything is checked, as they hold for the
        // whole process and would cut files written by later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, handler);
        EXPECT_TRUE(out.has(u"could not be written")) << out.all();
    }
    EXPECT_EQ(prog.read("config.ini"), old);
}

TEST_F(Ini, PlainKeyValueFiles) {
    // This simpler format differs from read_ini in several ways. Blanks around a key go, so "  a "
    // and the later "a" are one key and a=3 wins. A value ends at a second "=", so x is 1. Lines
    // starting with ";" and empty lines are skipped. A header is a key like any other, and b=2
    // below it lands in the same map.
    prog.write("fnt_cfg.ini", "  a = 1 \r\nx=1=2\r\n;comment\r\n\r\n[s]\r\nb=2\r\na=3\r\nnoeq\r\nn=12abc\r\nw=abc\r\n\r\n");
    // The old entry must be gone after a successful load: the map is replaced, not added to.
    key_map_t map{{Str(u"stale"), Str(u"1")}};
    ASSERT_TRUE(load_plain_kv(map, prog.file("fnt_cfg.ini")));
    std::string dump;
    for (auto& [k, v] : map) dump += u8(k) + "=" + u8(v) + ";";
    EXPECT_EQ(dump, "[s]=;a=3;b=2;n=12abc;noeq=;w=abc;x=1;");
    int32_t v = 5;
    EXPECT_TRUE(plain_kv_get_int(map, u"n", v));
    EXPECT_EQ(v, 12);
    // Unlike ini_parse_int, this reader accepts a word and gives 0; false means that the key is
    // missing, and the caller's value then stays.
    EXPECT_TRUE(plain_kv_get_int(map, u"w", v));
    EXPECT_EQ(v, 0);
    v = 5;
    EXPECT_FALSE(plain_kv_get_int(map, u"zz", v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(load_plain_kv(map, prog.file("missing.ini")));
    // A failed load leaves the map alone, with the seven entries of the dump above.
    EXPECT_EQ(map.size(), 7u);
}

}  // namespace
