// The painted portraits and figures: the build's art step run on a small package tree of its own
// (pictures, a broken and a missing file, an icon sheet, the licence and credits files), run
// without the package, and the committed map and the assembled program folder checked against
// what the package gives when it is installed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/utf.h"
#include "rules/act_grp.h"
#include "rules/pwr.h"
#include "support/bundled_rules_test.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* art_mods = "usr/share/games/flare/mods";  // the package's art below a root

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A w x h RGBA picture painted by a function of the pixel, saved as PNG.
template <class F>
void save_png(const fs::path& p, int w, int h, F colour)
{
    fs::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = colour(x, y);
            auto* q = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            q[0] = c.r, q[1] = c.g, q[2] = c.b, q[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, p.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// A loaded picture's size and the colour at a point (RGBA).
struct pic_t {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    SDL_Color at(int x, int y) const
    {
        const uint8_t* p = &px[size_t(y * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};
pic_t load_pic(const fs::path& p)
{
    pic_t out;
    SDL_Surface* raw = IMG_Load(p.string().c_str());
    if (raw == nullptr)
        return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    out.w = s->w, out.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.px.insert(out.px.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

// Runs the art step; its exit code, and what it printed in out.
int paint(const fs::path& map, const fs::path& prog, const fs::path& root, std::string& out)
{
    const fs::path log = prog / "paint.log";
    // As the build runs it: the step's leaks are not the game's.
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy '") + OMBRATH_PAINT_ART +
                            "' '" + map.string() + "' '" + prog.string() + "' '" + root.string() + "' >'" +
                            log.string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    out = slurp(log);
    fs::remove(log);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The generated pictures and sounds of the asset list: width and height by path.
std::map<std::string, std::pair<int, int>> art_generated_sizes(const fs::path& src)
{
    std::map<std::string, std::pair<int, int>> generated;
    std::ifstream assets(src / "tools/assets.txt");
    std::string t;
    while (std::getline(assets, t)) {
        std::istringstream ss(t);
        std::string path;
        int w = 0, h = 0;
        if (!t.starts_with("#") && (ss >> path >> w >> h))
            generated[path] = {w, h};
    }
    return generated;
}

// One line of a map: name, source (its package prefix apart), size, layout; the file it writes
// and the stand-in of the asset list it replaces. The world map's grounds are skipped.
struct map_line_t {
    std::string name, file, pkg = "flare", layout;
    int w = 0, h = 0;
    std::string target;    // below the program folder
    std::string stand_in;  // the asset list's path
};
std::vector<map_line_t> read_map(const fs::path& p)
{
    std::vector<map_line_t> out;
    std::ifstream in(p);
    std::string t;
    while (std::getline(in, t)) {
        if (t.empty() || t[0] == '#' || t[0] == '=')
            continue;
        std::istringstream ss(t);
        map_line_t m;
        std::string size;
        char x = 0;
        ss >> m.name >> m.file >> size >> m.layout;
        if (size == "-")
            m.layout = "copy";
        if (const size_t colon = m.file.find(':'); colon != std::string::npos) {
            m.pkg = m.file.substr(0, colon);
            m.file.erase(0, colon + 1);
        }
        std::istringstream(size) >> m.w >> x >> m.h;
        m.target = fs::path(m.name).has_extension() ? m.name : "gfx/" + m.name + ".png";
        m.stand_in = m.target.ends_with(".ogg") ? m.target.substr(0, m.target.size() - 4) + ".wav" : m.target;
        out.push_back(m);
    }
    return out;
}

// The package tree of a test: male01 red and blue halves (left red), female01 green down to row
// 104 and clear below, a broken
// file, an icon sheet of two by one cells (cell 1 yellow), the licence and credits files.
class ArtPaintTest : public TempProgramDirTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
        const fs::path mods = pkg / art_mods;
        save_png(mods / "fantasycore/images/portraits/male01.png", 320, 320, [](int x, int) {
            return x < 160 ? SDL_Color{200, 0, 0, 255} : SDL_Color{0, 0, 200, 255};
        });
        save_png(mods / "fantasycore/images/portraits/female01.png", 320, 320, [](int, int y) {
            return y < 104 ? SDL_Color{0, 180, 0, 255} : SDL_Color{0, 0, 0, 0};
        });
        std::ofstream(mods / "fantasycore/images/portraits/bad.png") << "not a picture";
        save_png(mods / "fantasycore/images/icons/icons.png", 64, 32, [](int x, int) {
            return x < 32 ? SDL_Color{0, 0, 0, 0} : SDL_Color{240, 220, 0, 255};
        });
        fs::create_directories(pkg / "usr/share/doc/flare-game");
        std::ofstream(pkg / "usr/share/doc/flare-game/copyright")
            << "Format: x\nComment: none\n\nFiles: *\nCopyright: 2001-2002 Some Painter and others\n"
               "License: CC-BY-SA-3.0+\n\nFiles: debian/*\nCopyright: 2003 Packager\n";
        fs::create_directories(mods / "fantasycore/cutscenes");
        std::ofstream(mods / "fantasycore/cutscenes/credits.txt")
            << "APPEND\n\ntext=Game Credits\nseparator=32\n\ntext=Lead Visual Artists\nseparator=16\n"
               "text=Ann Brush\nseparator=32\n\ntext=Visual Artists\nseparator=16\ntext=Bo Ink\n"
               "text=Ann Brush\nseparator=32\n\ntext=Composers\nseparator=16\ntext=Cy Tune\nseparator=32\n"
               "text=Foley Artists\nseparator=16\ntext=Dee Sound\nseparator=32\n";
        // The generated placeholders that the step may replace.
        for (const char* f : {"gfx/pc_sprites/a.png", "gfx/units_mon/c.png", "gfx/units_mon/d.png"})
            prog.write(f, std::string("placeholder ") + f);
        map = prog.write("art_map.txt",
                         "# a comment\n"
                         "pc_sprites/a    fantasycore/images/portraits/male01.png    96x96\n"
                         "pc_faces_rd/a   fantasycore/images/portraits/male01.png    160x160\n"
                         "npc_faces/b     fantasycore/images/portraits/female01.png  160x160\r\n"
                         "npc_sprites/b   fantasycore/images/portraits/female01.png  96x96\n"
                         "units_mon/c     fantasycore/images/portraits/gone.png      96x96\n"
                         "units_mon/d     fantasycore/images/portraits/bad.png       96x96\n"
                         "ico/e           fantasycore/images/icons/icons.png#1       32x32\n"
                         "ico/f           fantasycore/images/icons/icons.png#9       32x32\n"
                         "ico/g           fantasycore/images/portraits/male01.png    32\n"
                         "../up           fantasycore/images/portraits/male01.png    96x96\n"
                         "ico/h           ../../../../etc/passwd                     96x96\n");
    }
    void TearDown() override { IMG_Quit(); }

    const fs::path pkg = prog.path() / "sysroot";  // the package's system root
    fs::path map;                                  // the map of the test
};

TEST_F(ArtPaintTest, PaintsMappedPicturesAndCreditsTheirSources)
{
    std::string log;
    ASSERT_EQ(paint(map, prog.path(), pkg, log), 0) << log;

    const pic_t spr = load_pic(prog.path() / "gfx/pc_sprites/a.png");
    ASSERT_EQ(spr.w, 96) << log;
    EXPECT_EQ(spr.h, 96);
    // The left half stays red and the right half blue; the seam blends.
    EXPECT_EQ(spr.at(10, 50).r, 200);
    EXPECT_EQ(spr.at(10, 50).b, 0);
    EXPECT_EQ(spr.at(90, 50).b, 200);
    EXPECT_EQ(spr.at(90, 50).a, 255);
    const pic_t face = load_pic(prog.path() / "gfx/pc_faces_rd/a.png");
    EXPECT_EQ(face.w, 160);
    EXPECT_EQ(face.h, 160);
    EXPECT_EQ(face.at(79, 0).r, 200) << "an exact halving keeps the halves apart";
    EXPECT_EQ(face.at(80, 0).b, 200);
    const pic_t b = load_pic(prog.path() / "gfx/npc_faces/b.png");
    EXPECT_EQ(b.w, 160);
    EXPECT_EQ(b.at(5, 5).g, 180);
    // Output row 31 covers source rows 103.3 to 106.7, of which 0.7 are green: a fifth opaque,
    // and as green as the opaque part (clear pixels lend no colour).
    const pic_t bs = load_pic(prog.path() / "gfx/npc_sprites/b.png");
    ASSERT_EQ(bs.w, 96);
    EXPECT_EQ(bs.at(5, 30).a, 255);
    EXPECT_NEAR(bs.at(5, 31).a, 51, 1);
    EXPECT_EQ(bs.at(5, 31).g, 180);
    EXPECT_EQ(bs.at(5, 32).a, 0);
    const pic_t icon = load_pic(prog.path() / "gfx/ico/e.png");
    ASSERT_EQ(icon.w, 32);
    EXPECT_EQ(icon.at(0, 0).r, 240) << "cell 1 is the second cell of the first row";
    EXPECT_EQ(icon.at(31, 31).a, 255);

    // Missing, unreadable or outside files and cells keep the placeholder, with a message each.
    EXPECT_EQ(prog.read("gfx/units_mon/c.png"), "placeholder gfx/units_mon/c.png");
    EXPECT_EQ(prog.read("gfx/units_mon/d.png"), "placeholder gfx/units_mon/d.png");
    for (const char* f : {"gone.png is missing or unreadable: units_mon/c keeps its placeholder",
                          "bad.png is missing or unreadable: units_mon/d keeps its placeholder",
                          "has no cell 9: ico/f keeps its placeholder", "art_map.txt:10:", "art_map.txt:11:",
                          "art_map.txt:12:", "5 images painted", "3 placeholders kept"})
        EXPECT_NE(log.find(f), std::string::npos) << f << "\n" << log;
    EXPECT_FALSE(fs::exists(prog.path() / "gfx/ico/f.png"));
    EXPECT_FALSE(fs::exists(prog.path() / "gfx/ico/g.png")) << "a size without a height";
    EXPECT_FALSE(fs::exists(prog.path() / "up.png"));
    EXPECT_FALSE(fs::exists(prog.path() / "gfx/ico/h.png"));

    const std::string cr = slurp(prog.path() / "CREDITS-art.txt");
    for (const char* f : {"flare-game", "CC-BY-SA 3.0", "https://creativecommons.org/licenses/by-sa/3.0/",
                          "Copyright: 2001-2002 Some Painter and others\n", "Artists: Ann Brush, Bo Ink\n", "scaled",
                          "same licence", "fantasycore/images/portraits/male01.png\n    gfx/pc_faces_rd/a.png\n"
                          "    gfx/pc_sprites/a.png\n",
                          "fantasycore/images/portraits/female01.png\n    gfx/npc_faces/b.png\n    gfx/npc_sprites/b.png\n",
                          "fantasycore/images/icons/icons.png (cell 1)\n    gfx/ico/e.png\n"})
        EXPECT_NE(cr.find(f), std::string::npos) << f << "\n" << cr;
    for (const char* f : {"Cy Tune", "Dee Sound", "Packager", "gone.png", "bad.png", "cell 9"})
        EXPECT_EQ(cr.find(f), std::string::npos) << f << " is no source or artist of these pictures\n" << cr;
}

TEST_F(ArtPaintTest, WithoutThePackageThePlaceholdersStay)
{
    std::string log;
    ASSERT_EQ(paint(map, prog.path(), prog.path() / "empty_root", log), 0) << log;
    EXPECT_NE(log.find("not installed"), std::string::npos) << log;
    EXPECT_EQ(prog.read("gfx/pc_sprites/a.png"), "placeholder gfx/pc_sprites/a.png");
    EXPECT_FALSE(fs::exists(prog.path() / "gfx/npc_faces/b.png"));
}

// A package whose every mapped file is gone paints nothing and credits nothing.
TEST_F(ArtPaintTest, NoFileUsedNoCredits)
{
    fs::remove_all(pkg / art_mods / "fantasycore/images");
    prog.write("CREDITS-art.txt", "old");
    std::string log;
    ASSERT_EQ(paint(map, prog.path(), pkg, log), 0) << log;
    EXPECT_FALSE(fs::exists(prog.path() / "CREDITS-art.txt"));
    EXPECT_EQ(prog.read("gfx/pc_sprites/a.png"), "placeholder gfx/pc_sprites/a.png");
}

// The tile sheet package beside the other: a sheet of three cells (red, green, and a blue dot
// on a clear ground), its licence, and a sound of the first package.
class ArtLayoutTest : public ArtPaintTest {
protected:
    void SetUp() override
    {
        ArtPaintTest::SetUp();
        save_png(tiles / "t.png", 96, 32, [](int x, int y) {
            if (x < 32) return SDL_Color{220, 0, 0, 255};
            if (x < 64) return SDL_Color{0, 220, 0, 255};
            return std::abs(x - 80) < 4 && std::abs(y - 16) < 4 ? SDL_Color{0, 0, 220, 255} : SDL_Color{0, 0, 0, 0};
        });
        // A white square on a black ground: a figure that an empty place's picture outlines.
        save_png(tiles / "g.png", 32, 32, [](int x, int y) {
            return x >= 8 && x < 24 && y >= 8 && y < 24 ? SDL_Color{250, 250, 250, 255} : SDL_Color{0, 0, 0, 255};
        });
        // A packed sheet: a figure (grey, with a spark apart from it) whose place at 0,0 the
        // figure beside it (red, from x 30) reaches into.
        save_png(tiles / "n.png", 64, 32, [](int x, int y) {
            if (x >= 8 && x < 24 && y >= 6 && y < 26) return SDL_Color{120, 120, 120, 255};
            if (x >= 3 && x < 5 && y >= 27 && y < 29) return SDL_Color{250, 250, 0, 255};
            if (x >= 30 && y >= 4 && y < 28) return SDL_Color{220, 0, 0, 255};
            return SDL_Color{0, 0, 0, 0};
        });
        fs::create_directories(pkg / "usr/share/doc/crawl-tiles-data");
        std::ofstream(pkg / "usr/share/doc/crawl-tiles-data/copyright")
            << "Upstream Author: a team\n\nCopyright 1997-2016 Some Tiler and the contributors\n";
        fs::create_directories(pkg / art_mods / "fantasycore/soundfx");
        std::ofstream(pkg / art_mods / "fantasycore/soundfx/a.ogg") << "OggS a sound";
        prog.write("sfx/a.wav", "generated");
        prog.write("sfx/music/m_01.wav", "generated");
        std::ofstream(pkg / art_mods / "fantasycore/soundfx/m.ogg") << "OggS a tune";
        save_png(prog.path() / "gfx/t/mask.png", 32, 32,
                 [](int x, int) { return x < 16 ? SDL_Color{9, 9, 9, 255} : SDL_Color{0, 0, 0, 0}; });
        prog.write("stand_ins.txt", "gfx/t/row.png icon\nsfx/a.wav click\ngfx/keep.png skin9\n");
        prog.write("w.txt", "heading\n T\nT \n");
        map = prog.write("tools/art_map.txt",
                         "t/row     crawl:t.png#0,1       64x32\n"
                         "t/over    crawl:t.png#1         32x32  row  crawl:t.png#2\n"
                         "t/low     crawl:t.png#0,1       64x64  low  crawl:t.png#2\n"
                         "t/tile    crawl:t.png#0,1       96x64  tile\n"
                         "t/mask    crawl:t.png#1         32x32  mask\n"
                         "t/site    crawl:t.png#0,1       512x512 site\n"
                         "t/cover   fantasycore/images/portraits/male01.png 100x200 cover\n"
                         "t/at      crawl:t.png@16,0      32x32  row  crawl:t.png@68,8,24,16\n"
                         "t/ats     crawl:t.png@32,0@0,0,16,32 64x32\n"
                         "w_map.png w.txt                 64x64  wmap\n"
                         "=  crawl:t.png#0\n"
                         "=T crawl:t.png#1\n"
                         "sfx/a.ogg fantasycore/soundfx/a.ogg -\n"
                         "sfx/music/m_01.ogg fantasycore/soundfx/m.ogg -\n"
                         "t/bad1    crawl:t.png#0         32x32  spin\n"
                         "t/bad2    crawl:t.png#0         32x32  cover crawl:t.png#1\n"
                         "t/bad3    other:t.png#0         32x32\n"
                         "t/bad4    crawl:t.png#1@16,0    32x32\n"
                         "t/bad5    crawl:t.png@70,1      32x32\n"
                         "=TT crawl:t.png#0\n"
                         "t/fit_wide crawl:t.png@0,0,64,32 32x32 fit\n"
                         "t/fit_tall crawl:t.png@24,0,16,32 32x32 fit\n"
                         "t/frame   crawl:t.png#1         64x64  frame  crawl:t.png#0\n"
                         "t/bad6    crawl:t.png#1         64x64  frame\n"
                         "t/empty   crawl:g.png@0,0       32x32  empty\n"
                         "t/empty_c crawl:t.png@64,0      32x32  empty\n"
                         "t/own     crawl:n.png@0,0       32x32\n");
    }

    const fs::path tiles = pkg / "usr/share/crawl/dat/tiles";  // the tile package's sheets
};

TEST_F(ArtLayoutTest, EachLayoutPlacesItsCells)
{
    std::string log;
    ASSERT_EQ(paint(map, prog.path(), pkg, log), 0) << log;
    struct probe_t {
        const char* file;
        int x, y;
        SDL_Color c;  // expected colour (alpha 0: clear, colour not compared)
    };
    const SDL_Color red{220, 0, 0, 255}, green{0, 220, 0, 255}, blue{0, 0, 220, 255}, clear{0, 0, 0, 0};
    for (const probe_t& p : std::initializer_list<probe_t>{
             {"gfx/t/row.png", 5, 5, red}, {"gfx/t/row.png", 40, 5, green},
             {"gfx/t/over.png", 16, 16, blue}, {"gfx/t/over.png", 2, 2, green},
             // Ground in the lower half, what stands on it half a cell higher.
             {"gfx/t/low.png", 5, 5, clear}, {"gfx/t/low.png", 5, 60, red}, {"gfx/t/low.png", 40, 60, green},
             {"gfx/t/low.png", 16, 32, blue}, {"gfx/t/low.png", 48, 32, blue},
             {"gfx/t/tile.png", 5, 5, red}, {"gfx/t/tile.png", 40, 5, green}, {"gfx/t/tile.png", 40, 40, red},
             {"gfx/t/tile.png", 70, 40, green},
             {"gfx/t/mask.png", 5, 5, green}, {"gfx/t/mask.png", 25, 5, clear},
             // Two frames of 256, each standing on its bottom square.
             {"gfx/t/site.png", 10, 10, clear}, {"gfx/t/site.png", 10, 300, red}, {"gfx/t/site.png", 300, 300, green},
             // Covered, not stretched: the middle 160 columns of the red and blue halves.
             {"gfx/t/cover.png", 10, 100, {200, 0, 0, 255}}, {"gfx/t/cover.png", 90, 100, {0, 0, 200, 255}},
             // A cell named by its top left pixel, off the grid: half of the red cell, half of the green.
             {"gfx/t/at.png", 5, 5, red}, {"gfx/t/at.png", 20, 5, green},
             // Over it a 24 x 16 place around the blue dot, stretched to the cell: blue in the middle only.
             {"gfx/t/at.png", 16, 16, blue}, {"gfx/t/at.png", 1, 1, red},
             // Two places are two cells side by side, in the order written.
             {"gfx/t/ats.png", 5, 5, green}, {"gfx/t/ats.png", 28, 28, green}, {"gfx/t/ats.png", 36, 5, red},
             {"gfx/t/ats.png", 60, 28, red},
             // The map " T" / "T ": land red, forest green.
             {"w_map.png", 5, 5, red}, {"w_map.png", 40, 5, green}, {"w_map.png", 5, 40, green},
             {"w_map.png", 40, 40, red},
             // Fitted, never stretched: a wide figure stands on the bottom edge, red left of green;
             // a tall one stands in the middle, clear on both sides.
             {"gfx/t/fit_wide.png", 5, 5, clear}, {"gfx/t/fit_wide.png", 5, 20, red},
             {"gfx/t/fit_wide.png", 26, 20, green}, {"gfx/t/fit_wide.png", 26, 14, clear},
             {"gfx/t/fit_tall.png", 3, 16, clear}, {"gfx/t/fit_tall.png", 10, 2, red},
             {"gfx/t/fit_tall.png", 21, 30, green}, {"gfx/t/fit_tall.png", 28, 16, clear},
             // A green floor walled in red: the band is a quarter cell on every side.
             {"gfx/t/frame.png", 30, 2, red}, {"gfx/t/frame.png", 2, 30, red}, {"gfx/t/frame.png", 61, 30, red},
             {"gfx/t/frame.png", 30, 61, red}, {"gfx/t/frame.png", 9, 9, green}, {"gfx/t/frame.png", 54, 54, green},
             // An empty place: the figure's edge pale, its inside a faint grey, its ground clear,
             // whether the ground was black or clear.
             {"gfx/t/empty.png", 8, 8, {200, 200, 200, 230}}, {"gfx/t/empty.png", 23, 16, {200, 200, 200, 230}},
             {"gfx/t/empty.png", 16, 16, {122, 122, 122, 70}}, {"gfx/t/empty.png", 3, 3, clear},
             {"gfx/t/empty.png", 28, 20, clear}, {"gfx/t/empty_c.png", 13, 16, {200, 200, 200, 230}},
             {"gfx/t/empty_c.png", 16, 16, {66, 66, 66, 70}}, {"gfx/t/empty_c.png", 5, 5, clear},
             // A figure cut inside its own place: the neighbour's edge is gone, the spark stays.
             {"gfx/t/own.png", 16, 16, {120, 120, 120, 255}}, {"gfx/t/own.png", 31, 16, clear},
             {"gfx/t/own.png", 30, 5, clear}, {"gfx/t/own.png", 3, 27, {250, 250, 0, 255}}}) {
        const pic_t pic = load_pic(prog.path() / p.file);
        ASSERT_GT(pic.w, p.x) << p.file << "\n" << log;
        const SDL_Color got = pic.at(p.x, p.y);
        EXPECT_EQ(got.a, p.c.a) << p.file << " at " << p.x << "," << p.y;
        if (p.c.a != 0)
            EXPECT_EQ(std::make_tuple(got.r, got.g, got.b), std::make_tuple(p.c.r, p.c.g, p.c.b))
                << p.file << " at " << p.x << "," << p.y;
    }
    // A sound is copied as it is (the game takes it before the stand-in); a tune's stand-in goes,
    // or the theme would play both.
    EXPECT_EQ(prog.read("sfx/a.ogg"), "OggS a sound");
    EXPECT_EQ(prog.read("sfx/a.wav"), "generated");
    EXPECT_EQ(prog.read("sfx/music/m_01.ogg"), "OggS a tune");
    EXPECT_FALSE(fs::exists(prog.path() / "sfx/music/m_01.wav"));
    // The stand-in list keeps only what was not painted.
    EXPECT_EQ(prog.read("stand_ins.txt"), "gfx/keep.png skin9\n");
    for (const char* f : {"art_map.txt:15:", "art_map.txt:16:", "art_map.txt:17:", "art_map.txt:18:",
                          "art_map.txt:20:", "art_map.txt:24:", "has no cell at 70,1: t/bad5 keeps its placeholder",
                          "16 images painted, 2 sounds copied, 1 placeholders kept"})
        EXPECT_NE(log.find(f), std::string::npos) << f << "\n" << log;
    for (const char* f : {"t/bad1", "t/bad2", "t/bad3", "t/bad4", "t/bad5", "t/bad6"})
        EXPECT_FALSE(fs::exists(prog.path() / "gfx" / (std::string(f) + ".png"))) << f;
    const std::string cr = slurp(prog.path() / "CREDITS-art.txt");
    for (const char* f : {"crawl-tiles-data", "CC0", "GPL-2", "Copyright: 1997-2016 Some Tiler and the contributors\n",
                          "t.png (cells 0,1)\n    gfx/t/low.png\n    gfx/t/row.png\n", "t.png (cell 2)\n    gfx/t/low.png\n",
                          "t.png (cell 0)\n    gfx/t/frame.png\n    w_map.png\n", "t.png (at 16,0)\n    gfx/t/at.png\n",
                          "t.png (at 32,0; 0,0,16,32)\n    gfx/t/ats.png\n",
                          "t.png (at 68,8,24,16)\n    gfx/t/at.png\n",
                          "t.png (at 24,0,16,32)\n    gfx/t/fit_tall.png\n",
                          "fantasycore/soundfx/a.ogg\n    sfx/a.ogg\n"})
        EXPECT_NE(cr.find(f), std::string::npos) << f << "\n" << cr;
}

// Without the tile package its lines keep their placeholders while the other package paints.
TEST_F(ArtLayoutTest, APackageMissingKeepsOnlyItsOwnPlaceholders)
{
    fs::remove_all(tiles);
    prog.write("gfx/t/row.png", "placeholder");
    std::string log;
    ASSERT_EQ(paint(map, prog.path(), pkg, log), 0) << log;
    EXPECT_NE(log.find("crawl-tiles-data is not installed"), std::string::npos) << log;
    EXPECT_EQ(prog.read("gfx/t/row.png"), "placeholder");
    EXPECT_TRUE(fs::exists(prog.path() / "gfx/t/cover.png"));
    EXPECT_EQ(prog.read("stand_ins.txt"), "gfx/t/row.png icon\ngfx/keep.png skin9\n");
    EXPECT_EQ(slurp(prog.path() / "CREDITS-art.txt").find("crawl-tiles-data"), std::string::npos);
}

// A package that packs its pictures in one file: each member is found by its name, whole or cut,
// after members of other sizes; a member that is not there, or lies past a broken header, keeps
// its placeholder. The credits name the holders, not the licence file the copyright line points to.
TEST_F(ArtPaintTest, PaintsMembersOfAPack)
{
    const fs::path dir = pkg / "usr/share/games/crossfire-client";
    const fs::path tmp = prog.path() / "members";
    save_png(tmp / "red.png", 32, 32, [](int, int) { return SDL_Color{220, 0, 0, 255}; });
    save_png(tmp / "half.png", 32, 32, [](int x, int) {
        return x < 16 ? SDL_Color{0, 200, 0, 255} : SDL_Color{0, 0, 200, 255};
    });
    const std::string red = slurp(tmp / "red.png"), half = slurp(tmp / "half.png");
    fs::create_directories(dir);
    std::ofstream(dir / "p.base", std::ios::binary)
        << "IMAGE " << red.size() << " ./arch/a/red.111\n" << red << "IMAGE " << half.size() << " ./arch/b/half.111\n"
        << half << "IMAGE 99999 ./arch/c/past.111\n" << red;
    fs::create_directories(pkg / "usr/share/doc/crossfire-client-images");
    std::ofstream(pkg / "usr/share/doc/crossfire-client-images/copyright")
        << "Copyright 1992-2012 Some Team\n\nCopyright: /usr/share/common-licenses/GPL\n";
    for (const char* f : {"gfx/t/gone.png", "gfx/t/past.png"})
        prog.write(f, "placeholder");
    const fs::path m = prog.write("pack_map.txt", "t/red   cf:p.base!arch/a/red.111        64x64\n"
                                                   "t/blue  cf:p.base!arch/b/half.111@16,0,16,32 32x32\n"
                                                   "t/gone  cf:p.base!arch/a/gone.111       32x32\n"
                                                   "t/past  cf:p.base!arch/c/past.111       32x32\n");
    std::string log;
    ASSERT_EQ(paint(m, prog.path(), pkg, log), 0) << log;
    const pic_t r = load_pic(prog.path() / "gfx/t/red.png"), b = load_pic(prog.path() / "gfx/t/blue.png");
    ASSERT_EQ(r.w, 64) << log;
    EXPECT_EQ(r.at(40, 40).r, 220);
    ASSERT_EQ(b.w, 32) << log;
    EXPECT_EQ(std::make_tuple(b.at(1, 1).g, b.at(1, 1).b), std::make_tuple(0, 200)) << "the right half, cut";
    EXPECT_EQ(prog.read("gfx/t/gone.png"), "placeholder");
    EXPECT_EQ(prog.read("gfx/t/past.png"), "placeholder");
    for (const char* f : {"p.base!arch/a/gone.111 is missing or unreadable: t/gone keeps its placeholder",
                          "p.base!arch/c/past.111 is missing or unreadable: t/past keeps its placeholder",
                          "2 images painted"})
        EXPECT_NE(log.find(f), std::string::npos) << f << "\n" << log;
    const std::string cr = slurp(prog.path() / "CREDITS-art.txt");
    for (const char* f : {"crossfire-client-images", "Copyright: 1992-2012 Some Team\n",
                          "p.base!arch/a/red.111\n    gfx/t/red.png\n",
                          "p.base!arch/b/half.111 (at 16,0,16,32)\n    gfx/t/blue.png\n"})
        EXPECT_NE(cr.find(f), std::string::npos) << f << "\n" << cr;
    EXPECT_EQ(cr.find("common-licenses"), std::string::npos) << cr;
}

// The committed map: every character, townsfolk and story picture of the asset list is painted;
// portraits at 160 x 160 with the gender of their stem, the monsters' big pictures of their kind;
// sprites at 96 x 96 are figures cut from the tile package's player sheet, never a portrait's bust.
TEST(ArtMap, CoversThePicturesWithTheRightGender)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    std::map<std::string, map_line_t> by_name;
    for (const map_line_t& m : read_map(src / "tools/art_map.txt")) {
        EXPECT_TRUE(by_name.emplace(m.name, m).second) << m.name << " mapped twice";
        const bool portrait = m.name.find("_faces") != std::string::npos;
        const bool big = m.name.ends_with("_b");  // a monster's big picture
        const bool icon = m.name.starts_with("items/");  // an item icon cut from the icon sheet
        // Power and group icons fill the action bar's 40-pixel buttons; weapon marks are signs.
        const bool mark = m.name.starts_with("ico/wg_") || (m.name.starts_with("powers/") && m.w == 16);
        const bool btn = (m.name.starts_with("powers/") || m.name.starts_with("ico/grp_")) && !mark;
        // The scene and dialog buttons keep their placeholder's size (checked below).
        const bool scene_btn = m.name.starts_with("ico/") && !btn && !mark;
        // People and monsters: portraits and sprites.
        const bool person = m.name.find("_sprites/") != std::string::npos || m.name.find("_faces") != std::string::npos ||
                            m.name.starts_with("units_mon/");
        if (person || btn || mark || (icon && m.name.find("/64/") != std::string::npos))
            EXPECT_EQ(m.w, icon ? 64 : btn ? 40 : mark ? 16 : portrait ? 160 : big ? 192 : 96) << m.name;
        // Icons are cut from a sheet, each one cell, or are one picture of a pack.
        if (icon || btn || mark || scene_btn) {
            EXPECT_TRUE(m.file.find(".png#") != std::string::npos || m.file.find(".png@") != std::string::npos ||
                        m.file.find('!') != std::string::npos)
                << m.name;
            // One cell: no list after "#" ("@x,y" is one cell's place).
            EXPECT_EQ(m.file.find(',', std::min(m.file.find('#'), m.file.size())), std::string::npos) << m.name << " is one picture";
        }
        if (person || icon || btn || mark || scene_btn)
            EXPECT_EQ(m.h, m.w) << m.name;
    }
    std::ifstream assets(src / "tools/assets.txt");
    std::string t;
    int listed = 0;
    while (std::getline(assets, t)) {
        for (const char* dir : {"gfx/pc_sprites/", "gfx/pc_faces_rd/", "gfx/pc_faces/", "gfx/npc2_sprites/",
                                "gfx/npc2_faces/", "gfx/npc_sprites/", "gfx/npc_faces/"})
            if (t.starts_with(dir)) {
                const std::string name = t.substr(4, t.find(".png") - 4);
                EXPECT_TRUE(by_name.count(name)) << name << " of the asset list is not painted";
                ++listed;
            }
    }
    EXPECT_GT(listed, 50);
    auto file = [&](const std::string& n) { return by_name.count(n) ? by_name[n].file : std::string("(none)"); };
    struct gender_row_t {
        const char* name;
        const char* kind;  // the picture's gender, or the monster picture
    };
    for (const gender_row_t& r : std::initializer_list<gender_row_t>{
             {"pc_faces_rd/0010_11_01", "/male"},
             {"pc_faces_rd/0010_12_04", "/female"},
             {"pc_faces_rd/0010_11_81", "/male"},
             {"pc_faces_rd/0010_30_30", "/female"},
             {"npc2_faces/25_3004_10_1", "/male"},
             {"npc2_faces/25_3004_10_2", "/female"},
             {"npc2_faces/25_3010_27_2", "/female"},
             {"units_mon/mon_bandit_b", "/male"},
             {"units_mon/mon_goblin_sneak_b", "portraits/goblin.png"},
             {"units_mon/mon_warren_chief_b", "portraits/goblin.png"},
             {"units_mon/mon_grey_wolf_b", "portraits/dog01.png"}})
        EXPECT_NE(file(r.name).find(r.kind), std::string::npos) << r.name << " takes " << file(r.name);
    // What stands on a map is a figure: every sprite, the monsters' small pictures included.
    for (const auto& [name, m] : by_name) {
        const bool sprite = name.find("_sprites/") != std::string::npos ||
                            (name.starts_with("units_mon/") && !name.ends_with("_b"));
        if (sprite)
            EXPECT_EQ(m.pkg + ":" + m.file.substr(0, m.file.find('@') + 1), "crawl:player.png@") << name << " takes " << m.file;
    }
    // A ready-made portrait and the portrait of its sprite's stem show one person.
    EXPECT_EQ(file("pc_faces/102001"), file("pc_faces_rd/0010_11_01"));
    // The pictures of a gender are taken in turn: two stems of one gender differ, face and figure.
    EXPECT_NE(file("pc_faces_rd/0010_12_04"), file("pc_faces_rd/0010_16_02"));
    EXPECT_NE(file("pc_sprites/0010_12_04"), file("pc_sprites/0010_16_02"));
}

// Every mapped picture has its generated placeholder in the asset list, and an icon is painted at
// the placeholder's size, so text and buttons lay out alike with or without the package.
TEST(ArtMap, EveryPictureHasItsPlaceholder)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    std::map<std::string, std::pair<int, int>> generated = art_generated_sizes(src);
    const std::vector<map_line_t> lines = read_map(src / "tools/art_map.txt");
    ASSERT_FALSE(lines.empty());
    for (const map_line_t& m : lines) {
        ASSERT_TRUE(generated.count(m.stand_in)) << m.name << " has no placeholder in tools/assets.txt";
        // Pictures keep their placeholder's size, so layout is alike with or without the packages.
        if (m.layout != "copy" && m.stand_in == m.target && !m.name.starts_with("pc_") && !m.name.starts_with("npc") &&
            !m.name.starts_with("units_mon/"))
            EXPECT_EQ(generated[m.stand_in], std::make_pair(m.w, m.h)) << m.name;
    }
}

// The bundled powers, action groups and weapon groups each have their icon painted: the bar and the
// power lines show "powers/<key>", a group button "ico/<key>", a weapon mark "ico/wg_<group>_16".
class ArtMapBundled : public BundledRulesTest {};

TEST_F(ArtMapBundled, EveryBundledPowerGroupAndWeaponGroupHasItsIcon)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    std::set<std::string> mapped;
    for (const map_line_t& m : read_map(src / "tools/art_map.txt")) mapped.insert(m.name);
    int32_t powers = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (!pwr_exists(id)) continue;
        const std::string key = utf8_from_wcs(pwr_by_id(id).k.view());
        ASSERT_FALSE(key.empty()) << "power " << id << " has no key";
        EXPECT_TRUE(mapped.count("powers/" + key)) << "power " << id << ": powers/" << key << " is not painted";
        ++powers;
    }
    EXPECT_GT(powers, 0);
    const bool loaded = !act_grp_ids().empty();
    if (!loaded) load_act_grps();
    ASSERT_FALSE(act_grp_ids().empty());
    for (int32_t id : act_grp_ids()) {
        const std::string ico = utf8_from_wcs(act_grp_ico(id).view());
        EXPECT_TRUE(mapped.count(ico)) << "group " << id << ": " << ico << " is not painted";
    }
    if (!loaded) act_grps_reset();
    for (int32_t g = 1; g <= 13; ++g)
        EXPECT_TRUE(mapped.count("ico/wg_" + std::to_string(g) + "_16")) << "weapon group " << g;
    EXPECT_TRUE(mapped.count("ico/wg_shd_16"));
}

// Buttons of one bar and icons of one list are told apart by their picture: within each group
// below no two names take the same source picture. (A name listed twice in a bar is one button.)
TEST(ArtMap, PicturesSeenTogetherDiffer)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    std::map<std::string, std::string> source;  // by name: package, file and cell
    for (const map_line_t& m : read_map(src / "tools/art_map.txt")) source[m.name] = m.pkg + ":" + m.file;
    struct group_t {
        const char* where;
        std::vector<std::string> names;
    };
    const group_t groups[] = {
        {"the adventure's foot bar",
         {"ico/menu_sys", "ico/cfg", "ico/skls", "ico/spls", "ico/fmt", "ico/qst", "ico/bus_mgr", "ico/bag_x", "ico/bag",
          "ico/dbg", "ico/log_adv", "ico/bag_kit", "ico/rest"}},
        {"the battle's tool bar",
         {"ico/act_grp_now", "ico/log_btl", "ico/auto_btls", "ico/_s_mkr", "ico/menu_sys", "ico/cfg", "ico/flee"}},
        {"the quest window's buttons", {"ui/title_x", "ico/ok", "ico/rfs", "ico/_s_0_no"}},
        {"a dialog's title and button row",
         {"ui/title_x", "ui/title_cfg", "ui/title_hlp", "ico/ok", "ico/cancel", "ico/_s_0_no", "ico/back"}},
        {"the town's tabs and columns",
         {"ico/bus_mk", "ico/bag_wh", "ico/open_mkt", "ico/mat", "ico/sup", "ico/town_svc_64", "ico/trn_p_skls",
          "ico/pty_bk_64", "ico/town_g_adv_64", "ico/town_g_cft_64", "ico/cft_64", "ico/bag_k_64", "ico/town_bnk_64",
          "ico/resurrect_64"}},
        {"the shop's side buttons", {"ico/bag_64", "ico/bag_k_64"}},
        {"the business types",
         {"ico/bus_11", "ico/bus_12", "ico/bus_13", "ico/bus_14", "ico/bus_15", "ico/bus_16", "ico/bus_17", "ico/bus_18",
          "ico/bus_19", "ico/bus_20", "ico/bus_21", "ico/bus_22"}},
        {"the business states", {"ico/bus_brk", "ico/bus_nou", "ico/bus_stp", "ico/bus_rdy", "ico/bus_nrm"}},
        {"the arena's crate upgrades",
         {"ico/arn_crate_1", "ico/arn_crate_2", "ico/arn_crate_3", "ico/arn_crate_4", "ico/arn_crate_5"}},
        {"the conditions that hold a unit",
         {"conds/slow", "conds/psn_slow", "conds/held", "conds/dazed", "conds/confused", "conds/fear_s",
          "conds/petrified", "conds/paralysed", "conds/prone", "conds/collapse", "conds/stun", "conds/helpless",
          "conds/unconscious", "conds/sleep", "conds/spellbound", "conds/out", "conds/flat", "conds/stricken"}},
        {"the settings dialog's tabs", {"ico/cfg_gfx", "ico/cfg_sfx", "ico/cfg_btl", "ico/cfg_adv", "ico/cfg_misc"}},
        {"the arena's settings menu", {"ico/cfg_map", "ico/cfg_minion", "ico/cfg_enc_lv", "ico/cfg_mob_pty_sz"}},
        {"the crafting list's marks", {"ico/c_ge", "ico/bns_var", "ico/cvt", "ico/cvtk", "ico/hours"}},
        {"the adventure settings' difficulties",
         {"ico/bd_custom", "ico/bd_relaxed", "ico/bd_easy", "ico/bd_moderate", "ico/bd_core", "ico/bd_hard",
          "ico/bd_nightmare", "ico/gd_exp", "ico/gd_cls", "ico/gd_hc", "ico/gd_rl"}},
        {"the difficulties' large pictures",
         {"ico/bd_custom_b", "ico/bd_relaxed_b", "ico/bd_easy_b", "ico/bd_moderate_b", "ico/bd_core_b", "ico/bd_hard_b",
          "ico/bd_nightmare_b", "ico/gd_exp_b", "ico/gd_cls_b", "ico/gd_hc_b", "ico/gd_rl_b"}},
        {"the classes",
         {"clss/cls_1", "clss/cls_2", "clss/cls_3", "clss/cls_4", "clss/cls_5", "clss/cls_6", "clss/cls_7",
          "clss/cls_8", "clss/cls_9", "clss/cls_10", "clss/cls_11", "clss/cls_12", "clss/cls_50", "clss/cls_21",
          "clss/cls_23", "clss/cls_25", "clss/cls_31", "clss/cls_32", "clss/cls_37", "clss/cls_38", "clss/cls_47",
          "clss/cls_48"}},
        {"the guide tree's marks", {"ico/node_close", "ico/node_open"}},
        {"the spell preparation's buttons", {"ui/title_x", "ico/clr_sel_slots", "ico/clr_all_slots", "ico/ok"}},
        {"the battle's end", {"misc/win", "misc/lose"}},
        {"the victory window's picture and button", {"misc/win", "ico/ok"}},
        {"the alignments",
         {"ico/ua_1", "ico/ua_2", "ico/ua_3", "ico/ua_4", "ico/ua_5", "ico/ua_6", "ico/ua_7", "ico/ua_8", "ico/ua_9"}},
        {"the log's buttons", {"ico/cpy", "ico/del", "ico/log_btl", "ico/log_adv", "ui/title_x"}},
        {"the mini-map's buttons", {"wld/01_ico", "wld/01_isz", "wld/01_max", "wld/01_inc", "wld/01_dec", "wld/01_vis"}},
        {"the level-up tabs",
         {"ico/bld", "ico/race", "ico/cls", "ico/abis", "ico/skls", "ico/feats", "ico/spls", "ico/lvup_misc",
          "ico/lvup_done"}},
        {"a market's food, drink, cloth and small livestock",
         {"items/goods/64/g_wheat",     "items/goods/64/g_flour",    "items/goods/64/g_rice",
          "items/goods/64/g_cabbages",  "items/goods/64/g_carrots",  "items/goods/64/g_onions",
          "items/goods/64/g_eggs",      "items/goods/64/g_salted_fish", "items/goods/64/g_dried_meat",
          "items/goods/64/g_raisins",   "items/goods/64/g_figs",     "items/goods/64/g_nuts",
          "items/goods/64/g_butter",    "items/goods/64/g_cheese",   "items/goods/64/g_olive_oil",
          "items/goods/64/g_salt",      "items/goods/64/g_sugar",    "items/goods/64/g_honey",
          "items/goods/64/g_herbs",     "items/goods/64/g_cinnamon", "items/goods/64/g_ginger",
          "items/goods/64/g_pepper",    "items/goods/64/g_cloves",   "items/goods/64/g_saffron",
          "items/goods/64/g_ale",       "items/goods/64/g_cider",    "items/goods/64/g_wine",
          "items/goods/64/g_canvas",    "items/goods/64/g_linen",    "items/goods/64/g_woolens",
          "items/goods/64/g_silk",      "items/goods/64/g_velvet",   "items/goods/64/g_chicken",
          "items/goods/64/g_goose",     "items/goods/64/g_goat",     "items/goods/64/g_pig",
          "items/goods/64/g_boar"}},
        {"a market's livestock",
         {"items/goods/64/g_chicken", "items/goods/64/g_goose", "items/goods/64/g_partridge", "items/goods/64/g_goat",
          "items/goods/64/g_sheep", "items/goods/64/g_pig", "items/goods/64/g_boar", "items/goods/64/g_cow",
          "items/goods/64/g_ox"}},
        {"a market's hides, leather and furs",
         {"items/goods/64/g_hide", "items/goods/64/g_leather", "items/goods/64/g_fur", "items/goods/64/g_fine_fur"}},
        {"a market's metals",
         {"items/goods/64/g_iron", "items/goods/64/g_copper", "items/goods/64/g_silver", "items/goods/64/g_gold",
          "items/goods/64/g_platinum"}},
        {"the familiars",
         {"familiars/fami_1", "familiars/fami_2", "familiars/fami_3", "familiars/fami_4", "familiars/fami_5",
          "familiars/fami_6", "familiars/fami_7", "familiars/fami_8"}},
        {"the reserve dialog's count and its hire button", {"ico/pc_16", "ico/pty_bk"}},
        {"an event's choices", {"ico/no_do", "ico/atk", "ico/rfs", "ico/aid"}},
        {"the portrait picker's sources", {"ico/face_def", "ico/face_match", "ico/face_old", "ico/face_mod", "ico/all"}},
        {"the sprite picker's sources", {"ico/sprt_def", "ico/sprt_mod", "ico/all"}},
        {"the Honour Ledger's counters", {"ico/ws_dgn", "ico/ws_cty", "ico/qst_3_0"}},
        {"the builds of the build page",
         {"clss/bld_1", "clss/bld_2", "clss/bld_8", "clss/bld_11", "clss/bld_15", "clss/bld_18", "clss/bld_110"}},
        {"the drakeling sprites", {"pc_sprites/0170_20_01", "pc_sprites/0170_12_04"}},
        {"the system menu",
         {"ico/menu_sys", "ico/hr_32", "ico/btl_diff", "ico/bs_stats", "ico/log_btl", "ico/log_adv", "ico/advt",
          "ico/omr", "ico/cfg"}},
    };
    for (const group_t& g : groups) {
        std::map<std::string, std::string> taken;  // source -> first name
        for (const std::string& n : g.names) {
            ASSERT_TRUE(source.count(n)) << n << " of " << g.where << " is not painted";
            const auto [it, fresh] = taken.emplace(source[n], n);
            EXPECT_TRUE(fresh || it->second == n) << g.where << ": " << n << " and " << it->second << " both show "
                                                  << source[n];
        }
    }
    // A skull means death or danger: a picture of anything else never shows one. A difficulty and
    // its large picture show one thing.
    const std::set<std::string> skulls{"flare:fantasycore/images/icons/icons.png#12",
                                       "flare:fantasycore/images/icons/icons.png#27"};
    for (const char* n : {"ico/node_close", "ico/node_open", "ico/clr_sel_slots", "ico/clr_all_slots", "misc/lose",
                          "ico/bd_relaxed", "ico/bd_easy", "ico/bd_moderate", "ico/bd_core", "ico/bd_hard", "ico/gd_exp",
                          "ico/gd_cls", "ico/gd_hc", "clss/cls_2", "clss/cls_4", "items/def/64/w_token_clover",
                          "ico/ua_1", "ico/ua_2", "ico/ua_3", "ico/ua_4", "ico/ua_5", "ico/ua_6", "ico/del",
                          "ico/del_16", "ico/trn_p_skls", "wld/01_max", "misc/win", "ico/pty_bk_64", "ico/trash",
                          "ico/drag_del", "ico/none", "items/def/64/a_music_box", "ico/rfs", "ico/btl_diff",
                          "ico/no_do", "ico/no_drop", "ico/fea_5", "ico/fea_6", "ico/fea_8", "ico/fea_11", "ico/fea_12"})
        EXPECT_FALSE(skulls.count(source[n])) << n << " shows a skull: " << source[n];
    // A picture shows what it names: the reserve and its count are people, a lock is picked on a
    // chest, a linen bolt is not the empty cell, and the marsh boar has a figure of its own. The
    // icon sheet's four beasts (a red bear, an owl, a cat, a turtle) stand for nothing else: not
    // for a build, a goat, or a familiar of another kind.
    const std::set<std::string> animals{"flare:fantasycore/images/icons/icons.png#216",
                                        "flare:fantasycore/images/icons/icons.png#218",
                                        "flare:fantasycore/images/icons/icons.png#219"};
    for (const char* n : {"ico/pty_bk_64", "ico/pty_bk", "ico/pty_bk_16", "items/goods/64/g_dried_meat", "ico/pc_16",
                          "ico/pc", "clss/bld_2", "items/goods/64/g_goat", "familiars/fami_1", "familiars/fami_2",
                          "familiars/fami_3", "familiars/fami_4", "familiars/fami_5", "familiars/fami_6",
                          "familiars/fami_7", "familiars/fami_8", "clss/bld_110", "clss/bld_114", "clss/bld_118", "clss/bld_120",
                          "ico/face_match", "ico/sprt_mod", "ico/face_mod"})
        EXPECT_FALSE(animals.count(source[n])) << n << " shows an animal it does not name: " << source[n];
    for (const char* n : {"familiars/fami_1", "familiars/fami_2", "familiars/fami_3", "familiars/fami_4",
                          "familiars/fami_5", "familiars/fami_6", "familiars/fami_8", "clss/bld_2", "ico/pc_16"})
        EXPECT_NE(source[n], "flare:fantasycore/images/icons/icons.png#217") << n << " shows the owl";
    EXPECT_EQ(source["misc/op_pick_lock"], source["items/bag/64/8020_b_chest_small_pine"]);
    EXPECT_NE(source["items/goods/64/g_linen"], "flare:fantasycore/images/icons/icons.png#128");
    EXPECT_TRUE(source.count("units_mon/mon_marsh_boar") && source.count("units_mon/mon_marsh_boar_b"));
    // A familiar's tooltip shows its big picture ("_b" after its icon's name): the same beast.
    for (int i = 1; i <= 8; ++i) {
        const std::string n = "familiars/fami_" + std::to_string(i);
        EXPECT_EQ(source[n], source[n + "_b"]) << n;
    }
    for (const char* n : {"ico/bd_custom", "ico/bd_relaxed", "ico/bd_easy", "ico/bd_moderate", "ico/bd_core", "ico/bd_hard",
                          "ico/bd_nightmare", "ico/gd_exp", "ico/gd_cls", "ico/gd_hc", "ico/gd_rl"})
        EXPECT_EQ(source[n], source[std::string(n) + "_b"]) << n;
}

// The sprite picker shows every sprite together, each a figure of its own; a random character takes
// the portrait of its sprite's stem ("pc_faces_rd/" + the stem), so every stem has that portrait, in
// the asset list and painted.
TEST(ArtMap, EverySpriteIsItsOwnAndHasItsPortrait)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    const std::map<std::string, std::pair<int, int>> generated = art_generated_sizes(src);
    std::map<std::string, std::string> source;
    for (const map_line_t& m : read_map(src / "tools/art_map.txt")) source[m.name] = m.pkg + ":" + m.file;
    std::map<std::string, std::string> figures;  // source -> first sprite
    int sprites = 0;
    for (const auto& [path, size] : generated) {
        const std::string dir = "gfx/pc_sprites/";
        if (!path.starts_with(dir) || !path.ends_with(".png"))
            continue;
        ++sprites;
        const std::string stem = path.substr(dir.size(), path.size() - dir.size() - 4);
        EXPECT_TRUE(generated.count("gfx/pc_faces_rd/" + stem + ".png")) << stem << " has no portrait in the asset list";
        EXPECT_TRUE(source.count("pc_faces_rd/" + stem)) << stem << "'s portrait is not painted";
        ASSERT_TRUE(source.count("pc_sprites/" + stem)) << stem << " is not painted";
        const auto [it, fresh] = figures.emplace(source["pc_sprites/" + stem], stem);
        EXPECT_TRUE(fresh) << stem << " and " << it->second << " show one figure: " << it->first;
    }
    EXPECT_GT(sprites, 20);
}

// An empty equipment slot shows its picture as an outline, so a slot that holds nothing never
// looks like one that holds the thing: painted so in the map, and, where the package is
// installed, grey all over in the program folder.
TEST(ArtMap, AnEmptyEquipmentSlotLooksEmpty)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    const fs::path game = test_env::bundled_program_dir();
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    int slots = 0;
    for (const map_line_t& m : read_map(src / "tools/art_map.txt")) {
        // The "no icon" picture (a skill without a key ability) is an empty place too, never a box.
        if (!m.name.starts_with("ico/eqpt_slot/") && m.name != "ico/none")
            continue;
        ++slots;
        EXPECT_EQ(m.layout, "empty") << m.name;
        if (!fs::is_directory(fs::path("/") / art_mods))
            continue;
        const pic_t p = load_pic(game / m.target);
        ASSERT_EQ(p.w * p.h * 4, int(p.px.size())) << m.name;
        int clear = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const SDL_Color c = p.at(x, y);
                clear += c.a == 0;
                EXPECT_TRUE(c.r == c.g && c.g == c.b) << m.name << " has colour at " << x << "," << y;
                if (c.r != c.g || c.g != c.b)
                    break;
            }
        EXPECT_GT(clear, p.w * p.h / 4) << m.name << ": the ground is not clear";
    }
    EXPECT_GT(slots, 0);
    IMG_Quit();
}

// The assembled program folder: painted at the mapped sizes with credits naming every source
// when its package is installed, else the generated stand-ins and no credits; the stand-in list
// holds no painted file.
TEST(ArtMap, ProgramFolderHasThePicturesOfThisMachine)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    const fs::path game = test_env::bundled_program_dir();
    const std::map<std::string, bool> installed{
        {"flare", fs::is_directory(fs::path("/") / art_mods)},
        {"crawl", fs::is_directory("/usr/share/crawl/dat/tiles")},
        {"cf", fs::is_directory("/usr/share/games/crossfire-client")}};
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    std::map<std::string, std::pair<int, int>> generated = art_generated_sizes(src);  // by path
    const std::string cr = slurp(game / "CREDITS-art.txt");
    const std::string stand_ins = slurp(game / "stand_ins.txt");
    EXPECT_EQ(!cr.empty(), installed.at("flare") || installed.at("crawl") || installed.at("cf"))
        << "credits only with a package";
    for (const map_line_t& m : read_map(src / "tools/art_map.txt")) {
        const bool painted = m.layout == "wmap" ? installed.at("crawl") : installed.at(m.pkg);
        EXPECT_EQ(stand_ins.find(m.stand_in + " ") == std::string::npos, painted) << m.name;
        if (m.layout == "copy") {
            EXPECT_EQ(fs::is_regular_file(game / m.target), painted) << m.name;
            continue;
        }
        const pic_t p = load_pic(game / m.target);
        if (painted) {
            EXPECT_EQ(p.w, m.w) << m.name;
            EXPECT_EQ(p.h, m.h) << m.name;
            // A sheet's cells are credited as "sheet (cell n)" or "sheet (cells a,b)".
            // A cell named by its top left pixel as "sheet (at x,y)", several as "sheet (at x,y; u,v)".
            const size_t hash = m.file.find('#'), at = m.file.find('@');
            const std::string cells = hash == std::string::npos ? "" : m.file.substr(hash + 1);
            std::string places = at == std::string::npos ? "" : m.file.substr(at + 1);
            for (size_t i = places.find('@'); i != std::string::npos; i = places.find('@', i))
                places.replace(i, 1, "; ");
            const std::string credited = at != std::string::npos ? m.file.substr(0, at) + " (at " + places + ")"
                                         : hash == std::string::npos
                                             ? m.file
                                             : m.file.substr(0, hash) +
                                                   (cells.find(',') == std::string::npos ? " (cell " : " (cells ") + cells + ")";
            if (m.layout != "wmap")
                EXPECT_NE(cr.find(credited + "\n"), std::string::npos) << credited << " is not credited";
            EXPECT_NE(cr.find("    " + m.target + "\n"), std::string::npos) << m.name << " is not credited";
        } else if (generated.count(m.stand_in)) {
            EXPECT_EQ(p.w, generated[m.stand_in].first) << m.name;
            EXPECT_EQ(p.h, generated[m.stand_in].second) << m.name;
        }
    }
    IMG_Quit();
}

}  // namespace
