// Resource look-up through the mod folders: precedence, listings, and names that try to
// leave the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/res.h"
#include "app/sound.h"
#include "base/path.h"
#include "base/utf.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

namespace {

// The part of a full path below the program folder, for readable expectations.
std::string rel_of(const Str& full)
{
    // Both paths are compared as native strings, so a file outside the program folder comes back
    // whole and stands out in a failed expectation. The expected names have no leading slash,
    // which holds because exe_dir() ends with one.
    std::string s = path_native(full), dir = path_native(exe_dir());
    // rfind with start 0 can match at the front alone, which makes it a prefix test.
    return s.rfind(dir, 0) == 0 ? s.substr(dir.size()) : s;
}

// Keeps the order of the list, so comparing the result checks the order of a listing as well as
// its content.
std::vector<std::string> rel_all(const std::vector<Str>& v)
{
    std::vector<std::string> out;
    for (const Str& s : v)
        out.push_back(rel_of(s));
    return out;
}

// The helpers write files through the temporary program folder and hand look-up results back as
// relative paths, so the tables below can use plain strings.
class ResTest : public TempProgramDirTest {
protected:
    // Writes an empty file below the program folder.
    void touch(const std::string& rel) { prog.write(rel, "x"); }
    // mods_find_res on "sfx/<name>" with the sound extensions, as a relative path ("" when not found).
    std::string find_sound(const char16_t* name)
    {
        // The marker shows whether a miss wrote to the out string: "changed" would then come back
        // and fail the row that expects "".
        Str out(u"unchanged");
        if (!mods_find_res(out, wcs_cat_str(u"sfx/", Str(name)), snd_exts()))
            return out.equals(u"unchanged") ? "" : "changed";
        return rel_of(out);
    }
};

TEST_F(ResTest, ModsWinByNameWithoutExtensionLaterModsFirst)
{
    struct row {
        const char* what;
        std::vector<std::string> files;
        std::string expect;
    };
    // The folder is decided before the extension. In the fourth row b's wav beats a's ogg,
    // although ogg beats wav inside one folder, and b wins although it is written first.
    const row rows[] = {
        {"no mods folder", {"sfx/x.ogg"}, "sfx/x.ogg"},
        {"a mod's wav beats the program's ogg", {"sfx/x.ogg", "mods/a/sfx/x.wav"}, "mods/a/sfx/x.wav"},
        {"ogg beats wav within one folder", {"sfx/x.wav", "sfx/x.ogg", "sfx/x.mp3"}, "sfx/x.ogg"},
        {"b is listed after a and wins", {"mods/b/sfx/x.wav", "mods/a/sfx/x.ogg", "sfx/x.ogg"}, "mods/b/sfx/x.wav"},
        {"a mod without the file is passed over", {"mods/a/sfx/y.ogg", "sfx/x.mp3"}, "sfx/x.mp3"},
        {"nowhere", {"sfx/y.ogg"}, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows hold different mods while mods_folders() keeps its first reading, so a folder
        // shared between rows would be searched with the mods of an earlier row.
        temp_program_dir_t dir;  // each row in its own program folder
        for (const std::string& f : r.files)
            dir.write(f, "x");
        EXPECT_EQ(find_sound(u"x"), r.expect);
    }
}

TEST_F(ResTest, FindFileTakesTheLastModThatHoldsTheFile)
{
    struct row {
        const char* what;
        std::vector<std::string> files;
        std::string expect;
    };
    // The "B" and "a" row tells the two sort orders apart: by character code "B" comes before "a"
    // and a would win, while without case b comes last and wins. In the last row m2 holds near
    // misses alone, so m1 is taken.
    const row rows[] = {
        {"two mods with the file: the later wins", {"f/x.ini", "mods/m1/f/x.ini", "mods/m2/f/x.ini"}, "mods/m2/f/x.ini"},
        {"order ignores letter case", {"mods/B/f/x.ini", "mods/a/f/x.ini"}, "mods/B/f/x.ini"},
        {"a later mod without the file", {"f/x.ini", "mods/m1/f/x.ini", "mods/m2/f/y.ini"}, "mods/m1/f/x.ini"},
        {"no mod has it", {"f/x.ini", "mods/m1/f/y.ini"}, "f/x.ini"},
        {"only the exact extension", {"mods/m2/f/x.ini.bak", "mods/m1/f/x.ini", "mods/m2/f/x.INI"}, "mods/m1/f/x.ini"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        temp_program_dir_t dir;
        for (const std::string& f : r.files)
            dir.write(f, "x");
        Str out;
        // Has to stop the test on a miss, since out would then hold no path to compare.
        ASSERT_TRUE(mods_find_file(out, Str(u"f/x.ini")));
        EXPECT_EQ(rel_of(out), r.expect);
    }
}

TEST_F(ResTest, FindFileTakesTheExactNameAndSearchPathsListTheProgramFirst)
{
    touch("fonts/fnt_cfg.ini");
    touch("mods/m2/fonts/fnt_cfg.ini");
    // m1 lacks the wanted file but still counts as a mod folder, which the search paths below
    // depend on.
    touch("mods/m1/fonts/other.ini");
    Str out;
    ASSERT_TRUE(mods_find_file(out, Str(u"fonts/fnt_cfg.ini")));
    EXPECT_EQ(rel_of(out), "mods/m2/fonts/fnt_cfg.ini");
    Str kept(u"kept");
    // The name without its extension finds nothing: mods_find_file tries no extensions, unlike
    // mods_find_res.
    EXPECT_FALSE(mods_find_file(kept, Str(u"fonts/fnt_cfg")));
    EXPECT_TRUE(kept.equals(u"kept")) << "a miss leaves the out string alone";

    // The stale entry must be gone afterwards, as the call replaces the list instead of adding to
    // it.
    std::vector<Str> paths{Str(u"stale")};
    // No x.png exists anywhere here. The result is a list of candidate paths, one for the program
    // and one for each mod folder in sorted order, not a list of files found.
    res_search_paths(paths, Str(u"gfx/ui/x.png"));
    EXPECT_EQ(rel_all(paths),
              (std::vector<std::string>{"gfx/ui/x.png", "mods/m1/gfx/ui/x.png", "mods/m2/gfx/ui/x.png"}));
}

TEST_F(ResTest, NamesThatClimbOutOfTheFoldersFindNothing)
{
    // Reachable files, inside and outside the program folder.
    touch("secret.txt");
    touch("gfx/ok.png");
    // A sibling of the program folder, named after it to keep the name distinct from other files
    // there.
    std::filesystem::path outside = prog.path().parent_path() / (prog.path().filename().string() + "-outside.txt");
    // With a mod folder present the refused names are tried against mods too, not just against the
    // program folder.
    std::filesystem::create_directories(prog.path() / "mods/a/sfx");
    { std::ofstream(outside) << "x"; }
    // Leads to a file that exists, so a miss shows that the name was refused and not that the file
    // was absent.
    std::string escape = "../" + outside.filename().string();
    // Covers parent steps in the middle, at the front and at the end, both kinds of slash, rooted
    // names, a drive prefix and the empty name.
    const char* bad[] = {"gfx/../secret.txt", "../secret.txt", "/etc/passwd", "\\etc\\passwd", "C:secret.txt",
                         "gfx/..", "gfx\\..\\secret.txt", "", escape.c_str()};
    for (const char* rel : bad) {
        SCOPED_TRACE(rel);
        Str name = str_from_utf8(rel), out;
        EXPECT_FALSE(res_rel_safe(name));
        EXPECT_FALSE(mods_find_file(out, name));
        std::vector<Str> paths;
        res_search_paths(paths, name);
        EXPECT_TRUE(paths.empty());
    }
    Str out;
    EXPECT_TRUE(mods_find_file(out, Str(u"gfx/ok.png")));
    EXPECT_TRUE(res_rel_safe(Str(u"gfx/a..b/c.png"))) << "dots inside a name are no parent folder";
    EXPECT_TRUE(res_path_inside(out));
    // Starts with the program folder yet ends outside it: the first ".." undoes gfx, the second
    // leaves the folder. Comparing prefixes would not be enough.
    EXPECT_FALSE(res_path_inside(str_cat_wcs(exe_dir(), u"gfx/../../x.png")));
    EXPECT_FALSE(res_path_inside(str_from_utf8(outside.c_str())));
    // Lies beside the program folder, not in it, so it is removed by hand.
    std::filesystem::remove(outside);
}

TEST_F(ResTest, ListingReplacesProgramFilesInPlaceAndAppendsNewOnes)
{
    touch("sfx/music/main_1.ogg");
    touch("sfx/music/main_2.ogg");
    touch("mods/a/sfx/music/main_1.mp3");
    touch("mods/a/sfx/music/main_3.wav");
    touch("mods/b/sfx/music/main_3.ogg");
    touch("mods/b/sfx/music/other_1.ogg");
    const Str pats(u"main_*.ogg;main_*.mp3;main_*.wav");
    const int32_t files = dl_recurse | dl_files | dl_full_path;
    struct row {
        const char* what;
        int32_t flags;
        std::vector<std::string> expect;
    };
    // In the first row a's main_1.mp3 takes the place of the program's main_1.ogg, main_2 stays,
    // and main_3 is appended from a and then replaced by b's. other_1 matches no pattern.
    const row rows[] = {
        {"program and mods",
         mods_lf_program | mods_lf_mods | files,
         {"mods/a/sfx/music/main_1.mp3", "sfx/music/main_2.ogg", "mods/b/sfx/music/main_3.ogg"}},
        {"program only", mods_lf_program | files, {"sfx/music/main_1.ogg", "sfx/music/main_2.ogg"}},
        {"mods only", mods_lf_mods | files, {"mods/a/sfx/music/main_1.mp3", "mods/b/sfx/music/main_3.ogg"}},
        {"neither", files, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<Str> out;
        mods_list_files(out, Str(u"sfx/music/"), pats, r.flags);
        EXPECT_EQ(rel_all(out), r.expect);
    }
    std::vector<Str> none;
    mods_list_files(none, Str(u"../sfx/music"), pats, mods_lf_program | mods_lf_mods | files);
    EXPECT_TRUE(none.empty());
}

TEST_F(ResTest, NestedFolderRepeatingTheListedNameKeepsItsOwnEntry)
{
    // Entries are matched by their path below the listed folder: "b", "sub/sfx/b" and "sfx/b" are
    // three keys. Cutting at the last "sfx/" would turn them all into "b" and lose two files.
    touch("sfx/sub/sfx/b.ogg");
    touch("sfx/b.ogg");
    touch("mods/a/sfx/b.wav");
    touch("mods/a/sfx/sub/sfx/b.mp3");
    touch("mods/b/sfx/sfx/b.ogg");
    std::vector<Str> out;
    mods_list_files(out, Str(u"sfx"), Str(u"*.ogg;*.wav;*.mp3"),
                    mods_lf_program | mods_lf_mods | dl_recurse | dl_files | dl_full_path);
    EXPECT_EQ(rel_all(out), (std::vector<std::string>{"mods/a/sfx/b.wav", "mods/a/sfx/sub/sfx/b.mp3",
                                                      "mods/b/sfx/sfx/b.ogg"}));
}

TEST_F(ResTest, ModFoldersAreReadOnceInSortedOrder)
{
    touch("mods/zeta/x");
    touch("mods/Alpha/x");
    touch("mods/beta/x");
    // A plain file among the mod folders, which the list has to leave out.
    touch("mods/not_a_folder");
    std::vector<std::string> names;
    for (const Str& f : mods_folders())
        names.push_back(rel_of(f));
    EXPECT_EQ(names, (std::vector<std::string>{"mods/Alpha", "mods/beta", "mods/zeta"}));
    touch("mods/gamma/x");
    EXPECT_EQ(mods_folders().size(), 3u) << "a mod added while running waits for the next start";
}

TEST_F(ResTest, ImageListingAndMusicThemesGoThroughTheMods)
{
    touch("gfx/faces/a.png");
    touch("gfx/faces/b.png");
    touch("mods/m/gfx/faces/b.jpg");
    touch("mods/m/gfx/faces/c.png");
    mods_install_image_list();
    std::vector<Str> out;
    image_list(out, Str(u"faces"), il_program | il_mods);
    EXPECT_EQ(rel_all(out), (std::vector<std::string>{"gfx/faces/a.png", "mods/m/gfx/faces/b.jpg",
                                                      "mods/m/gfx/faces/c.png"}));
    // Undoes mods_install_image_list(), whose effect would otherwise last beyond this test.
    image_list_set_mods(nullptr);

    test_env::use_headless_sdl();
    touch("sfx/music/modtheme_1.ogg");
    touch("mods/m/sfx/music/modtheme_1.mp3");
    // The mod's mp3 replaces the program's ogg, which leaves the theme a single track, so the
    // answer does not depend on how the next one is picked.
    EXPECT_EQ(rel_of(music_next_file(u"modtheme")), "mods/m/sfx/music/modtheme_1.mp3");
}

}  // namespace
