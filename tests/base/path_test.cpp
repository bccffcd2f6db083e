// Paths and folders: path texts, the program folder, folder creation, walks, copies and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/path.h"
#include "base/utf.h"
#include "str_test_util.h"
#include "support/temp_program_dir.h"

namespace {

namespace fs = std::filesystem;


// names: the texts of a vector of Str, as UTF-8.
std::vector<std::string> names(const std::vector<Str>& v) {
    std::vector<std::string> r;
    for (const Str& s : v) r.push_back(u8(s));
    return r;
}

// One path and what each text operation makes of it.
struct path_case_t {
    const char* path;    // input
    const char* parent;  // path_parent
    const char* stem;    // path_stem
    const char* ext;     // path_ext
    const char* no_ext;  // path_no_ext
};

TEST(PathText, ParentStemAndExtension) {
    // The parent keeps its closing separator, and only the last dot starts an extension, so
    // "arch.tar.gz" splits into "arch.tar" and "gz". In "a.b/c" the dot belongs to the folder:
    // path_ext reports nothing, while path_no_ext still cuts there and returns "a".
    const path_case_t cases[] = {
        {"a/b/c/", "a/b/", "", "", "a/b/c/"},
        {"a/b/c", "a/b/", "c", "", "a/b/c"},
        {"a\\b\\c.txt", "a\\b\\", "c", "txt", "a\\b\\c"},
        {"c:x", "c:", "c:x", "", "c:x"},
        {"name", "", "name", "", "name"},
        {"a.b/c", "a.b/", "c", "", "a"},
        {"dir/arch.tar.gz", "dir/", "arch.tar", "gz", "dir/arch.tar"},
        {"", "", "", "", ""},
        {"/", "", "", "", "/"},
    };
    for (const path_case_t& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(u8(path_parent(S(c.path))), c.parent);
        EXPECT_EQ(u8(path_stem(S(c.path))), c.stem);
        EXPECT_EQ(u8(path_ext(S(c.path))), c.ext);
        EXPECT_EQ(u8(path_no_ext(S(c.path))), c.no_ext);
    }
}

TEST(PathText, BuildingAndSplitting) {
    // An empty extension removes the dot as well, and a dot in a folder name is not taken for the
    // start of an extension.
    EXPECT_EQ(u8(path_set_ext(S("a/b.txt"), S("png"))), "a/b.png");
    EXPECT_EQ(u8(path_set_ext(S("a/b.txt"), S(""))), "a/b");
    EXPECT_EQ(u8(path_set_ext(S("a.d/b"), S("png"))), "a.d/b.png");
    // A separator is added only when the folder does not end in one, so "dir\" keeps its
    // backslash. An empty folder also gets one, which turns "f" into "/f".
    EXPECT_EQ(u8(path_join(S("dir"), S("f"), u"txt")), "dir/f.txt");
    EXPECT_EQ(u8(path_join(S("dir\\"), S("f"), u"")), "dir\\f");
    EXPECT_EQ(u8(path_join(S(""), S("f"))), "/f");
    // Here the added separator is a backslash, unlike the slash that path_join adds; an existing
    // one of either kind stays.
    EXPECT_EQ(u8(dir_slash(S("a"))), "a\\");
    EXPECT_EQ(u8(dir_slash(S("a/"))), "a/");
    EXPECT_EQ(u8(dir_slash(S(""))), "\\");

    Str folder, name, ext;
    // Unlike path_parent, the folder comes back without its closing separator.
    EXPECT_TRUE(path_split(S("x/y/file.tar.gz"), folder, name, ext));
    EXPECT_EQ(u8(folder) + "|" + u8(name) + "|" + u8(ext), "x/y|file.tar|gz");
    EXPECT_TRUE(path_split(S("x\\noext"), folder, name, ext));
    EXPECT_EQ(u8(folder) + "|" + u8(name) + "|" + u8(ext), "x|noext|");
    // Without a separator the split fails and the whole text is left in the folder argument.
    EXPECT_FALSE(path_split(S("plain.txt"), folder, name, ext));
    EXPECT_EQ(u8(folder), "plain.txt");

    // The result starts after the last folder of that name and loses its extension. In the second
    // case the dot sits in the folder "a.b", so nothing is cut.
    EXPECT_EQ(u8(name_after_folder(S("/opt/game/gfx/ui/btn.png"), gfx_name())), "ui/btn");
    EXPECT_EQ(u8(name_after_folder(S("C:\\game\\gfx\\ico\\a.b\\x"), gfx_name())), "ico\\a.b\\x");
    EXPECT_EQ(u8(name_after_folder(S("/gfx/a/gfx/b.png"), gfx_name())), "b");
    EXPECT_EQ(u8(name_after_folder(S("/other/b.png"), gfx_name())), "");
    // The second "gfx" starts at index 8, and the last match wins. The name must fill a whole path
    // part, so "gfxx" is no match.
    EXPECT_EQ(folder_name_pos(S("a/gfx\\b/gfx/c"), gfx_name()), 8);
    EXPECT_EQ(folder_name_pos(S("gfxx/c"), gfx_name()), -1);
}

TEST(PathFolders, ProgramFolderFollowsTheExecutableOrTheOverride) {
    // Clears any override first, so that the folder of the running executable is what gets
    // reported.
    exe_dir_override(Str());
    const std::string own = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(u8(exe_dir_raw()), own);
    EXPECT_EQ(u8(exe_dir()), own + "/");
    {
        // The override lasts as long as this object, so the check after the block sees the
        // executable's folder again.
        temp_program_dir_t prog;
        EXPECT_EQ(u8(exe_dir()), prog.path().string() + "/");
        EXPECT_EQ(u8(gfx_abs_dir()), prog.path().string() + "/gfx/");
        EXPECT_EQ(u8(gfx_dir()), "gfx/");
    }
    EXPECT_EQ(u8(exe_dir_raw()), own);
}

using PathFs = TempProgramDirTest;

TEST_F(PathFs, CreateEnsureAndExistence) {
    Str deep = prog.file("one/two");
    EXPECT_TRUE(dir_create_all(deep));
    EXPECT_TRUE(fs::is_directory(prog.path() / "one/two"));
    // dir_create_all tells whether it made the folder, while dir_ensure tells whether the folder
    // is there afterwards.
    EXPECT_FALSE(dir_create_all(deep)) << "an existing folder is not created again";
    EXPECT_TRUE(dir_ensure(deep));
    EXPECT_TRUE(dir_ensure(prog.file("a\\b\\c")));
    EXPECT_TRUE(fs::is_directory(prog.path() / "a/b/c")) << "backslashes separate too";
    EXPECT_FALSE(dir_create_all(Str()));
    EXPECT_FALSE(dir_ensure(Str()));

    EXPECT_TRUE(path_exists(prog.file("one/")));
    EXPECT_TRUE(path_exists(S("/")));
    EXPECT_FALSE(path_exists(Str()));
    // Folders count as existing here too, not just regular files.
    EXPECT_TRUE(file_exists(prog.file("one")));
    EXPECT_FALSE(file_exists(prog.file("nope")));

    prog.write("fonts/x.otf", "");
    Str found;
    // The extensions are tried on the bare path; only the "otf" file exists, so the first
    // candidate has to be passed over.
    EXPECT_TRUE(file_find_ext(found, prog.file("fonts/x"), {S("ttf"), S("otf")}));
    EXPECT_EQ(u8(found), u8(prog.file("fonts/x.otf")));
    EXPECT_FALSE(file_find_ext(found, prog.file("fonts/y"), {S("ttf"), S("otf")}));

    // The time itself varies, so only the shape is checked: a four-digit year puts "-" at index 4,
    // and "YYYY-MM-DD hh:mm" is 16 long with ":" at index 13.
    Str when = file_time_text(prog.file("fonts/x.otf"));
    ASSERT_EQ(when.len(), 16);
    EXPECT_EQ(when.at(4), u'-');
    EXPECT_EQ(when.at(13), u':');
    EXPECT_TRUE(file_time_text(prog.file("none")).empty());
}

// ListFixture: a small tree to walk.
class PathList : public TempProgramDirTest {
protected:
    void SetUp() override {
        // Upper case, the "_b" and "_f" endings and two levels of sub-folders give the flags and
        // patterns below something to tell apart.
        for (const char* f : {"top.png", "TOP2.PNG", "note.txt", "skin_b.png", "skin_f.jpg", "sub/inner.jpg",
                              "sub/deeper/last.png", "zsub/z.png"})
            prog.write(std::string("root/") + f, "x");
        root = prog.file("root");
    }
    Str root;  // the walked folder
};

// One walk and what it reports.
struct list_case_t {
    int32_t flags;                      // dir_list flags
    const char* patterns;               // wildcards
    std::vector<std::string> expected;  // reported entries, in order
};

TEST_F(PathList, FlagsChooseWhatIsReported) {
    // As the rows show, 0x2 reports files, 0x4 folders, and 0x1 goes into sub-folders after the
    // folder's own files. 0x10 ends a folder's walk at its first match, 0x400 gives full paths,
    // 0x800 sorts the whole result by name, and 0x100000 leaves out names ending in "_b" or "_f".
    // Matching and order ignore case, so "*.png" finds "TOP2.PNG".
    const list_case_t cases[] = {
        {0x2, "*.png;*.jpg", {"skin_b.png", "skin_f.jpg", "top.png", "TOP2.PNG"}},
        {0x4, "*", {"sub", "zsub"}},
        {0x6, "s*", {"skin_b.png", "skin_f.jpg", "sub"}},
        {0x3, "*.png", {"skin_b.png", "top.png", "TOP2.PNG", "last.png", "z.png"}},
        {0x100003, "*.png;*.jpg", {"top.png", "TOP2.PNG", "inner.jpg", "last.png", "z.png"}},
        {0x403, "*.jpg", {"root/skin_f.jpg", "root/sub/inner.jpg"}},
        {0x12, "*.png", {"skin_b.png"}},
        {0x13, "*.jpg", {"skin_f.jpg"}},
        // Each folder's walk stops at its first match: "sub" stops before its own sub-folder.
        {0x13, "*inner*;*last*;z.*", {"inner.jpg", "z.png"}},
        {0x803, "*.png", {"last.png", "skin_b.png", "top.png", "TOP2.PNG", "z.png"}},
        {0x2, "", {}},
        {0x2, "t?p.png", {"top.png"}},
    };
    for (const list_case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.patterns);
        std::vector<Str> out;
        int32_t n = dir_list(out, root, S(c.patterns), c.flags);
        std::vector<std::string> got = names(out);
        // Full paths start with the temporary folder, which differs between runs; it is cut off
        // together with the slash after it.
        if (c.flags & 0x400)
            for (std::string& g : got) g = g.substr(prog.path().string().size() + 1);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(n, static_cast<int32_t>(c.expected.size()));
    }
}

TEST_F(PathList, CallbackStopsTheWalkAndSortCoversEarlierEntries) {
    std::vector<Str> out{S("zz-earlier")};
    int calls = 0;
    // The callback's expression is false on every call, so the walk ends at the first entry,
    // before anything is added or counted.
    EXPECT_EQ(dir_list(out, root, S("*"), 0x3, [&](const Str&, const Str&, bool) { return ++calls > 1 && false; }), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(names(out), std::vector<std::string>{"zz-earlier"});

    std::vector<std::string> seen;
    // The callback sees every entry of the folder, even sub-folders and names the pattern rejects,
    // while only "note.txt" reaches the list. The sort then covers the whole vector and moves it
    // before the earlier entry.
    dir_list(out, root, S("*.txt"), 0x802, [&](const Str& folder, const Str& name, bool is_dir) {
        EXPECT_EQ(u8(folder), u8(root) + "/");
        seen.push_back(u8(name) + (is_dir ? "/" : ""));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"note.txt", "skin_b.png", "skin_f.jpg", "sub/", "top.png", "TOP2.PNG", "zsub/"}));
    EXPECT_EQ(names(out), (std::vector<std::string>{"note.txt", "zz-earlier"}));

    EXPECT_EQ(dir_list(out, prog.file("missing"), S("*"), 0x7), 0);
    EXPECT_EQ(dir_list(out, Str(), S("*"), 0x7), 0);
    out.clear();
    // The last part of the path serves as the pattern, so a pattern without a folder finds
    // nothing.
    EXPECT_EQ(dir_list_path(out, prog.file("root/sub/*.jpg"), 0x2), 1);
    EXPECT_EQ(dir_list_path(out, S("*.jpg"), 0x2), 0);
    // dir_list_each appends to what the vector holds and takes the folders in the order given,
    // hence "note.txt" stays first.
    std::vector<Str> both = dir_list_new(root, S("n*"), 0x2);
    dir_list_each(both, {prog.file("root/sub"), prog.file("root/zsub")}, S("*"), 0x2);
    EXPECT_EQ(names(both), (std::vector<std::string>{"note.txt", "inner.jpg", "z.png"}));
}

TEST_F(PathList, LinkLoopsAreWalkedOnce) {
    // The link leads from "sub" back to the root, so a walk that followed it blindly would meet
    // "last.png" again and again.
    fs::create_directory_symlink(prog.path() / "root", prog.path() / "root/sub/back");
    std::vector<Str> out;
    EXPECT_EQ(dir_list(out, root, S("last.png"), 0x3), 1);
}

TEST_F(PathList, ImageListUsesGfxWithoutTheResourceLayer) {
    prog.write("gfx/ui/a.png", "x");
    prog.write("gfx/ui/a_b.png", "x");
    prog.write("gfx/ui/x/b.jpg", "x");
    std::vector<Str> out;
    // A relative folder is looked up below "gfx". "a_b.png" is dropped for its ending, which
    // leaves two of the three files.
    image_list(out, S("ui"), il_program | dl_sort | dl_skip_bf);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(u8(name_after_folder(out[0], gfx_name())), "ui/a");
    EXPECT_EQ(u8(name_after_folder(out[1], gfx_name())), "ui/x/b");
    out.clear();
    image_list(out, root, il_plain);
    // The tree has eight files and "note.txt" is no image, so seven remain; the "_b" and "_f" ones
    // count here.
    EXPECT_EQ(out.size(), 7u);

    // The hook writes down the folder and flags it receives, which shows that the name was already
    // resolved to "gfx/ui" and that full paths (0x400), files and sub-folders (0x3) are asked for.
    image_list_set_mods([](std::vector<Str>& v, const Str& folder, const Str&, int32_t flags) {
        v.push_back(str_fmt(u"%s|%x", folder, flags));
        return 1;
    });
    out.clear();
    image_list(out, S("ui"), il_mods);
    // The hook is shared by the whole program, so it is taken out before other tests can run into
    // it.
    image_list_set_mods(nullptr);
    EXPECT_EQ(names(out), std::vector<std::string>{"gfx/ui|80403"});
}

TEST_F(PathFs, CopyRecursesOverwritesOnlyWhenAsked) {
    prog.write("src/a.txt", "new a");
    prog.write("src/sub/b.txt", "new b");
    prog.write("dst/a.txt", "old a");
    // Makes the target read-only, so that the overwriting copy below also has to replace a file it
    // may not write to.
    fs::permissions(prog.path() / "dst/a.txt", fs::perms::owner_read);

    EXPECT_FALSE(dir_copy(prog.file("src"), prog.file("dst"), 0x3)) << "an existing file is kept without 0x8";
    EXPECT_EQ(prog.read("dst/a.txt"), "old a");
    EXPECT_TRUE(dir_copy(prog.file("src"), prog.file("dst"), 0xB));
    EXPECT_EQ(prog.read("dst/a.txt"), "new a");
    EXPECT_EQ(prog.read("dst/sub/b.txt"), "new b");

    EXPECT_FALSE(dir_copy(prog.file("src"), prog.file("no/parent"), 0xB)) << "the target's parents are not made";
    EXPECT_FALSE(dir_copy(prog.file("missing"), prog.file("dst2"), 0xB));

    // Copying a folder into itself stops instead of nesting without end.
    EXPECT_TRUE(dir_copy(prog.file("src"), prog.file("src/inner"), 0xB));
    EXPECT_EQ(prog.read("src/inner/sub/b.txt"), "new b");
    // A nested "inner" would mean that the copy had picked up its own target as a source.
    EXPECT_FALSE(fs::exists(prog.path() / "src/inner/inner"));
}

TEST_F(PathFs, RemoveKeepsFoldersWithFlag3AndNeverLeavesTheFolder) {
    prog.write("outside/keep.txt", "keep");
    prog.write("slot/a.txt", "a");
    prog.write("slot/sub/b.txt", "b");
    // The link points out of the folder being removed; following it would delete "keep.txt".
    fs::create_directory_symlink(prog.path() / "outside", prog.path() / "slot/sub/escape");
    // Flag value 3 removes files at every depth but keeps the folders; the added 0x4 in 7 takes
    // the folders away too, "slot" included.
    dir_remove(prog.file("slot"), 3);
    EXPECT_TRUE(fs::is_directory(prog.path() / "slot/sub"));
    EXPECT_FALSE(fs::exists(prog.path() / "slot/a.txt"));
    EXPECT_FALSE(fs::exists(prog.path() / "slot/sub/b.txt"));
    dir_remove(prog.file("slot"), 7);
    EXPECT_FALSE(fs::exists(prog.path() / "slot"));
    EXPECT_EQ(prog.read("outside/keep.txt"), "keep");

    prog.write("locs/1_2.txt", "x");
    prog.write("locs/deep/1_3.txt", "x");
    prog.write("locs/2_1.txt", "x");
    // The pattern applies in sub-folders as well: "1_2.txt" and "deep/1_3.txt" make 2, and
    // "2_1.txt" does not match.
    EXPECT_EQ(files_remove(prog.file("locs/1_*.txt")), 2);
    EXPECT_TRUE(fs::exists(prog.path() / "locs/2_1.txt"));
}

}  // namespace
