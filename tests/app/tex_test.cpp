// Textures and the image cache: what each kind of file gives, icon sizes, and textures made
// by hand.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/art_trace.h"
#include "app/frame_parts.h"
#include "app/res.h"
#include "base/path.h"
#include "base/utf.h"
#include "draw_fixture.h"

namespace {

namespace fs = std::filesystem;

// CRC-32 of PNG chunks.
uint32_t crc32_of(const std::string& bytes)
{
    // PNG's checksum starts with all bits set and is inverted at the end.
    uint32_t c = 0xFFFFFFFFu;
    // Taken as unsigned, so that a byte such as 0x89 isn't sign-extended and doesn't disturb the
    // upper bits of c.
    for (unsigned char b : bytes) {
        c ^= b;
        // One step per bit, lowest first. 0u - (c & 1u) is all ones when the low bit is set and
        // zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG file whose header claims a 0 x 0 image.
std::string zero_size_png()
{
    // PNG stores its numbers highest byte first: 13 becomes 00 00 00 0D.
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The length counts the data alone, while the checksum covers type and data but not the
    // length.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(uint32_t(data.size())) + type + data + be32(crc32_of(type + data));
    };
    // Thirteen bytes: width 0, height 0, then 8 bits per channel, colour type 6 (RGB with alpha)
    // and the standard compression, filter and no interlacing.
    std::string ihdr = be32(0) + be32(0) + std::string{8, 6, 0, 0, 0};
    // The signature and both checksums are correct, so the file can't be turned away for those.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IEND", "");
}

class TexTest : public DrawTest {
protected:
    // Writes a JPG of a solid colour below the program folder.
    void write_jpg(const std::string& rel, int w, int h)
    {
        fs::path p = prog.path() / rel;
        fs::create_directories(p.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(s, nullptr, 0xFF4080C0);
        IMG_SaveJPG(s, p.c_str(), 90);
        SDL_FreeSurface(s);
    }
};

TEST_F(TexTest, EachKindOfFileGivesTheImageThePlaceholderOrNothing)
{
    // An absolute path inside the program folder. The row with no flag and the row with tf_path
    // use the same string, so only the flag makes the difference.
    const Str top = str_cat_wcs(exe_dir(), u"top.png");
    // This file lies beside the program folder, not in it. Its name is built from the folder's own
    // name, which keeps it apart from files of other temporary folders.
    const std::string outside_name = prog.path().filename().string() + "-outside.png";
    const Str outside = str_from_utf8((prog.path().parent_path() / outside_name).c_str());
    // Neither value can be the width of a real picture, so both can share the expect field with
    // widths.
    constexpr int none = 0, placeholder = -1;
    struct row {
        const char* what;
        std::function<void()> files;
        Str name;
        int32_t flags;
        int expect;  // width of the image, none or placeholder
    };
    // Without flags a missing file gives nothing and an unreadable one gives the placeholder;
    // tf_no_null turns the placeholder into nothing. tf_path takes a path instead of a picture
    // name, but only one that stays within the program folder. Where two files compete, their
    // widths differ, so the width tells which was taken: 10 for the PNG, 20 for the JPG, 7 for the
    // mod's picture.
    const row rows[] = {
        {"missing file", [] {}, Str(u"t/missing"), 0, none},
        {"missing file, no placeholder wanted", [] {}, Str(u"t/missing"), tf_no_null, none},
        {"good png", [&] { write_png("gfx/t/good.png", 10, 6); }, Str(u"t/good"), 0, 10},
        {"corrupt png", [&] { prog.write("gfx/t/bad.png", "\x89PNG\r\n\x1a\nnot an image at all"); },
         Str(u"t/bad"), 0, placeholder},
        {"corrupt png, no placeholder wanted", [&] { prog.write("gfx/t/bad.png", "garbage"); }, Str(u"t/bad"),
         tf_no_null, none},
        {"empty file", [&] { prog.write("gfx/t/empty.png", ""); }, Str(u"t/empty"), 0, placeholder},
        {"zero-size png", [&] { prog.write("gfx/t/zero.png", zero_size_png()); }, Str(u"t/zero"), 0, placeholder},
        {"name climbing out of gfx", [&] { write_png("top.png", 5, 5); }, Str(u"../top"), 0, none},
        {"absolute name without the path flag", [&] { write_png("top.png", 5, 5); }, top, 0, none},
        {"path flag inside the program", [&] { write_png("top.png", 5, 5); }, top, tf_path, 5},
        {"path flag outside the program", [&] { write_png("../" + outside_name, 5, 5); }, outside, tf_path, none},
        {"path flag, relative path taken from the program folder", [&] { write_png("gfx/t/rel.png", 6, 6); },
         Str(u"gfx/t/rel.png"), tf_path, 6},
        {"path flag, relative path climbing out", [&] { write_png("../" + outside_name, 5, 5); },
         str_from_utf8(("../" + outside_name).c_str()), tf_path, none},
        {"png before jpg", [&] { write_png("gfx/t/pj.png", 10, 10), write_jpg("gfx/t/pj.jpg", 20, 20); },
         Str(u"t/pj"), 0, 10},
        {"jpg only by flag", [&] { write_png("gfx/t/pj.png", 10, 10), write_jpg("gfx/t/pj.jpg", 20, 20); },
         Str(u"t/pj"), tf_jpg, 20},
        {"a mod's picture first", [&] { write_png("gfx/t/m.png", 3, 3), write_png("mods/m/gfx/t/m.png", 7, 7); },
         Str(u"t/m"), 0, 7},
    };
    tex_t* null_tex = null_texture();
    ASSERT_NE(null_tex, nullptr) << "gfx/null.png is bundled";
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Rows share names such as t/bad and t/pj, and the cache remembers missing and broken
        // pictures too. Cache and files both have to go, or one row's result would answer the
        // next.
        textures_free();
        fs::remove_all(prog.path() / "gfx/t");
        fs::remove_all(prog.path() / "mods");
        r.files();
        // Comes after the row's files are written, so that the mod folder made by the last row is
        // seen when the list of mods is built again.
        mods_forget();
        tex_t* t = get_texture(r.name, r.flags);
        if (r.expect == none) {
            EXPECT_EQ(t, nullptr);
        } else if (r.expect == placeholder) {
            // Asks for the placeholder again and doesn't use null_tex, since that pointer was
            // fetched before textures_free emptied the cache.
            EXPECT_EQ(t, null_texture());
            EXPECT_EQ(texture_name(t) ? std::string(path_native(*texture_name(t))) : "", "null");
        } else {
            ASSERT_NE(t, nullptr);
            EXPECT_NE(t, null_texture());
            EXPECT_EQ(t->width(), r.expect);
            EXPECT_EQ(get_texture(r.name, r.flags), t) << "cached by name";
        }
    }
    // The temporary folder's own removal wouldn't reach this file, which lies next to it.
    fs::remove(prog.path().parent_path() / outside_name);
}

// The art trace names, once each, a loaded picture that is a stand-in of a traced kind and a name
// drawn as the missing-picture square; nothing else, and nothing once it is off.
TEST_F(TexTest, ArtTraceListsStandInsOfTracedKindsAndMissingNames)
{
    write_png("gfx/t/gen_icon.png", 4, 4);
    write_png("gfx/t/gen_frame.png", 4, 4);
    write_png("gfx/t/painted.png", 4, 4);
    write_png("gfx/t/gen_bg.png", 4, 4);
    prog.write("stand_ins.txt", "gfx/t/gen_icon.png icon\ngfx/t/gen_frame.png skin9\ngfx/t/gen_bg.png backdrop\n");
    const fs::path out = prog.path() / "art_trace.txt";
    // The variable is set before the cache is emptied, so that the pictures below are loaded anew
    // with the trace on.
    setenv("OMBRATH_ART_TRACE", out.c_str(), 1);
    textures_free();
    for (const char16_t* n : {u"t/gen_icon", u"t/gen_frame", u"t/painted", u"t/gen_bg"})
        ASSERT_NE(get_texture(Str(n)), nullptr);
    EXPECT_EQ(texture_or_placeholder(Str(u"t/gone")), null_texture());
    // A missing icon is reported under its plain name, without the size that was asked for.
    EXPECT_EQ(get_icon_texture(Str(u"t/gone_too"), 32), null_texture());
    // Asked again after the cache was emptied: still one line each.
    textures_free();
    get_texture(Str(u"t/gen_icon"));
    texture_or_placeholder(Str(u"t/gone"));
    // A name looked up without a placeholder wanted is no missing picture.
    get_texture(Str(u"t/absent"), tf_no_null);
    unsetenv("OMBRATH_ART_TRACE");
    textures_free();
    get_texture(Str(u"t/gen_bg"));
    texture_or_placeholder(Str(u"t/gone_off"));
    EXPECT_EQ(prog.read("art_trace.txt"),
              "stand-in gfx/t/gen_icon.png icon\nstand-in gfx/t/gen_bg.png backdrop\nmissing t/gone\nmissing t/gone_too\n");
    textures_free();
}

TEST_F(TexTest, AMissingPictureIsLookedUpOnceUntilTheCacheEmpties)
{
    write_png("gfx/ui/here.png", 4, 4);
    // The counter keeps running over the life of the program, so only the difference is compared.
    const uint64_t before = img_lookups();
    // A screen asks for its optional pictures on every frame.
    for (int frame = 0; frame < 5; ++frame) {
        // Fifteen requests in five frames cost four lookups: ui/gone takes two, one with any
        // extension and one for PNG only, and ui/here takes the other two in the first frame.
        EXPECT_EQ(texture_if_exists(Str(u"ui/gone")), nullptr);
        EXPECT_FALSE(image_exists(Str(u"ui/gone"), tf_png));
        EXPECT_NE(texture_if_exists(Str(u"ui/here")), nullptr);
    }
    // The missing name once per choice of extensions; the found one until it was loaded.
    EXPECT_EQ(img_lookups() - before, 4u);
    write_png("gfx/ui/gone.png", 4, 4);
    // The price of remembering misses: a file that appears later stays unseen until textures_free.
    EXPECT_FALSE(image_exists(Str(u"ui/gone"))) << "still remembered as missing";
    textures_free();
    EXPECT_NE(texture_if_exists(Str(u"ui/gone")), nullptr) << "an emptied cache looks again";
}

TEST_F(TexTest, AMissingPictureIsLookedUpAgainInAnotherProgramFolder)
{
    write_png("gfx/ui/here.png", 4, 4);
    write_png("other/gfx/ui/there.png", 4, 4);
    const Str home = exe_dir();
    // This miss is remembered for the first folder only, and must not answer for the other one.
    EXPECT_FALSE(image_exists(Str(u"ui/there")));
    exe_dir_override(prog.file("other"));
    EXPECT_TRUE(image_exists(Str(u"ui/there"))) << "the other folder has it";
    EXPECT_FALSE(image_exists(Str(u"ui/here")));
    exe_dir_override(home);
    // Going back must not bring along the miss noted in the other folder just before.
    EXPECT_TRUE(image_exists(Str(u"ui/here"))) << "missing only in the folder that was searched";
    EXPECT_FALSE(image_exists(Str(u"ui/there")));
}

TEST_F(TexTest, CacheKeepsWhatItHoldsAndDoesNotRetryBrokenFiles)
{
    write_png("gfx/ui/a.png", 12, 8);
    write_png("gfx/ui/a_b.png", 12, 8);
    prog.write("gfx/ui/broken.png", "broken");
    tex_t* a = get_texture(Str(u"ui/a"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(texture_name(a), nullptr);
    // A picture's name is its path below gfx without the extension, and img_name_from_path leads
    // from the full path back to it.
    EXPECT_TRUE(texture_name(a)->equals(u"ui/a"));
    EXPECT_EQ(path_native(*img_cache_path(Str(u"ui/a"))), path_native(prog.file("gfx/ui/a.png")));
    EXPECT_TRUE(img_name_from_path(*img_cache_path(Str(u"ui/a"))).equals(u"ui/a"));
    // With the file gone, only the cache can still answer the next two requests.
    fs::remove(prog.path() / "gfx/ui/a.png");
    EXPECT_EQ(get_texture(Str(u"ui/a")), a) << "a cached picture is not looked up again";
    EXPECT_TRUE(image_exists(Str(u"ui/a")));

    EXPECT_EQ(get_texture(Str(u"ui/broken")), null_texture());
    // A good file now takes the broken one's place, so a second decoding would succeed and show up
    // as a different texture.
    write_png("gfx/ui/broken.png", 4, 4);
    EXPECT_EQ(get_texture(Str(u"ui/broken")), null_texture()) << "a file that failed is not decoded again";

    // Two ways to ask for the same missing picture: the first gives null so that the caller can
    // leave it out, the second gives something to draw.
    EXPECT_EQ(texture_if_exists(Str(u"ui/none")), nullptr);
    EXPECT_EQ(texture_or_placeholder(Str(u"ui/none")), null_texture());
    // A variant name comes back only if its picture exists: a_b.png was written above, and for the
    // other variant there is no file, so the name is empty.
    EXPECT_TRUE(img_variant_b(Str(u"ui/a")).equals(u"ui/a_b"));
    EXPECT_TRUE(img_variant_f(Str(u"ui/a")).empty());

    auto extra = std::make_unique<tex_t>();
    // Ownership of the new texture passes to the call, but the name is taken, so the result is the
    // older one. A caller has to go on with the returned pointer, not the one it handed in.
    EXPECT_EQ(img_cache_add(Str(u"ui/a"), std::move(extra), Str(u"x")), a) << "a cached name keeps its texture";

    kept_tex_t kept(u"ui/a_b");
    // This pointer is good only until textures_free; after that kept.get() has to notice that the
    // cache was emptied and fetch the picture again.
    tex_t* first = kept.get();
    EXPECT_EQ(kept.get(), first);
    textures_free();
    // img_cache_find only looks into the cache and loads nothing, so it answers null although
    // a_b.png is still there.
    EXPECT_EQ(img_cache_find(Str(u"ui/a_b")), nullptr);
    EXPECT_NE(kept.get(), nullptr) << "a kept texture is fetched again after the cache was emptied";
}

// A picture decoded ahead on another thread draws as one loaded when asked for; its pixels serve
// that one load only, and what no load took is freed.
TEST_F(TexTest, APictureDecodedAheadDrawsAsIfLoadedThenAndServesOneLoad)
{
    // Same size, same colour and an alpha of 0x80 in both files, so that the two ways of loading
    // are the only difference.
    write_png("gfx/t/ahead.png", 8, 5, 0x80FF2000);
    write_png("gfx/t/direct.png", 8, 5, 0x80FF2000);
    textures_free();
    prefetch_image(Str(u"t/ahead"));
    prefetch_image(Str(u"t/nowhere"));  // no file: nothing starts
    tex_t* ahead = get_texture(Str(u"t/ahead"));
    tex_t* direct = get_texture(Str(u"t/direct"));
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(ahead->size(), direct->size());
    EXPECT_EQ(get_texture(Str(u"t/nowhere"), tf_no_null), nullptr);
    // Both half-transparent over the same ground: the same colour means the same blending.
    fill_rect({0, 0, 20, 10}, 0xFF0000FF);
    draw_tex(ahead, {0, 0, 8, 5});
    draw_tex(direct, {10, 0, 8, 5});
    // The same spot in both pictures, as the second one is drawn 10 pixels further right.
    EXPECT_EQ(pixel(2, 2), pixel(12, 2));
    EXPECT_NE(pixel(2, 2), 0xFF0000FFu) << "the picture was drawn";

    // The next load of the file decodes it again: the pixels decoded ahead were for one load.
    write_png("gfx/t/ahead.png", 3, 3);
    // Emptying the cache forces a new load. The file is now 3 x 3, so pixels left over from the
    // earlier decoding would give themselves away by their 8 x 5 size.
    textures_free();
    tex_t* again = get_texture(Str(u"t/ahead"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size(), (sz_t{3, 3}));

    // Decoded ahead, never asked for: freed (the leak check sees it otherwise).
    prefetch_image(Str(u"t/direct"));
    tex_prefetch_drop();
    textures_free();
}

TEST_F(TexTest, IconSizesPickTheSmallestLargeEnoughElseTheLargestSmaller)
{
    struct row {
        const char* what;
        std::vector<int> variants;  // sizes of "<name>_<size>" files
        int base;                   // side of the plain file, 0 for none
        int want;
        int expect;                 // side of the picture chosen, -1 for the placeholder
    };
    // The search goes up from the wanted size, then down: 20 with variants 16 and 24 gives 24, and
    // 20 with 16 alone gives 16. The plain file takes part only if its side is itself an icon
    // size, so a base of 64 serves a wish for 48, but a base of 40 loses to variant 16. Size 0
    // takes the plain file if there is one, otherwise the largest variant.
    const row rows[] = {
        {"between two variants", {16, 24}, 0, 20, 24},
        {"only a smaller one", {16}, 0, 20, 16},
        {"exact variant", {16, 24, 48}, 0, 24, 24},
        {"size 0 without base: the largest", {16, 24, 48}, 0, 0, 48},
        {"base of the wanted size", {16}, 32, 32, 32},
        {"base larger than wanted, met on the way up", {}, 64, 48, 64},
        {"base of no icon size, variant below", {16}, 40, 20, 16},
        {"size 0 with a base", {16, 96}, 40, 0, 40},
        {"nothing at all", {}, 0, 20, -1},
    };
    int n = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new name for each row keeps the files and cached icons of earlier rows out of the
        // search.
        std::string name = "ico/r" + std::to_string(n++);
        for (int s : r.variants)
            write_png("gfx/" + name + "_" + std::to_string(s) + ".png", s, s);
        if (r.base)
            write_png("gfx/" + name + ".png", r.base, r.base);
        tex_t* t = get_icon_texture(str_from_utf8(name.c_str()), r.want);
        // Holds for the row without any file as well: a missing icon is the placeholder, not null.
        ASSERT_NE(t, nullptr);
        if (r.expect < 0)
            EXPECT_EQ(t, null_texture());
        else
            EXPECT_EQ(std::max(t->width(), t->height()), r.expect);
        EXPECT_EQ(get_icon_texture(str_from_utf8(name.c_str()), r.want), t) << "remembered under its key";
    }
    write_png("gfx/ico/gold_16.png", 16, 16);
    write_png("gfx/ico/gold_24.png", 24, 24);
    tex_t* gold = get_icon_texture(Str(u"ico/gold"), 20);
    // The icon is the very texture cached under the variant's own name, not a second copy of it.
    EXPECT_EQ(gold, get_texture(Str(u"ico/gold_24")));
    // An empty name means that no icon is wanted, so it gives null and not the placeholder.
    EXPECT_EQ(get_icon_texture(Str(), 20), nullptr);
}

TEST_F(TexTest, MadeTexturesCheckKindSizeAndStayInsideTheirPixels)
{
    struct row {
        const char* what;
        sz_t size;
        int kind;
        bool ok;
        int px_kind;
    };
    // At four bytes a pixel the last size would need 40,000,000,000 bytes, more than 32 bits can
    // count, so it has to be refused before any such product is used.
    const row rows[] = {
        {"32-bit", {8, 4}, tex_px_argb32, true, 1},
        {"16-bit", {8, 4}, tex_px_16, true, 2},
        {"unknown kind", {8, 4}, 3, false, 0},
        {"zero width", {0, 4}, tex_px_argb32, false, 0},
        {"negative height", {8, -1}, tex_px_argb32, false, 0},
        {"beyond any sensible size", {100000, 100000}, tex_px_argb32, false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        tex_t t;
        EXPECT_EQ(t.create(r.size, r.kind, SDL_TEXTUREACCESS_STATIC), r.ok);
        // A refused create leaves the texture empty: kind 0 and size 0 x 0.
        EXPECT_EQ(t.px_kind(), r.px_kind);
        EXPECT_EQ(t.size(), r.ok ? r.size : sz_t{});
    }

    tex_t s;
    ASSERT_TRUE(s.create_streaming({4, 4}));
    EXPECT_EQ(s.access(), SDL_TEXTUREACCESS_STREAMING);
    void* px = s.lock(nullptr);
    ASSERT_NE(px, nullptr);
    // Every pixel is written, because SDL doesn't promise that a locked streaming texture shows
    // its earlier contents.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            s.put_pixel(px, x, y, 0xFF000000);
    s.put_pixel(px, 1, 2, 0xFF00FF00);
    // Column 4 of a 4-wide texture would land on the start of the next row if it weren't checked,
    // and row -1 in front of the buffer.
    s.put_pixel(px, 4, 0, 0xFFFFFFFF);   // outside: ignored
    s.put_pixel(px, 0, -1, 0xFFFFFFFF);  // outside: ignored
    s.unlock();
    rect_t part{2, 2, 2, 2};
    // Coordinates now count from the corner of the locked part. It is 2 x 2, so only 0 and 1 are
    // valid, and (2, 2) is ignored although the texture itself has such a pixel.
    void* sub = s.lock(&part);
    s.put_pixel(sub, 2, 2, 0xFFFFFFFF);  // beyond the locked part: ignored
    s.unlock();
    EXPECT_TRUE(s.touch(part));
    draw_tex(&s, {0, 0, 4, 4});
    EXPECT_EQ(pixel(1, 2), 0xFF00FF00u);
    EXPECT_EQ(pixel(3, 3), 0xFF000000u);

    tex_t loaded;
    write_png("gfx/p.png", 6, 3);
    EXPECT_TRUE(loaded.load(prog.file("gfx/p.png"), SDL_TEXTUREACCESS_STREAMING));
    EXPECT_EQ(loaded.size(), (sz_t{6, 3}));
    EXPECT_EQ(loaded.access(), SDL_TEXTUREACCESS_STREAMING);
    // A failed load doesn't keep the picture from before: the 6 x 3 size is gone afterwards.
    EXPECT_FALSE(loaded.load(prog.file("gfx/none.png"), 0));
    EXPECT_EQ(loaded.size(), sz_t{});
}

TEST_F(TexTest, PalettePicturesLoadThroughASurface)
{
    // An 8-bit surface stores palette indices, so the fill value 1 below means the second palette
    // entry, opaque red, and not a colour.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 5, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[2] = {{0, 0, 0, 255}, {255, 0, 0, 255}};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 2);
    SDL_FillRect(s, nullptr, 1);
    fs::create_directories(prog.path() / "gfx");
    ASSERT_EQ(IMG_SavePNG(s, (prog.path() / "gfx/pal.png").c_str()), 0);
    SDL_FreeSurface(s);
    tex_t t;
    // SDL_TEXTUREACCESS_STATIC + 1 has the value of SDL_TEXTUREACCESS_STREAMING.
    ASSERT_TRUE(t.load(prog.file("gfx/pal.png"), SDL_TEXTUREACCESS_STATIC + 1));
    draw_tex(&t, {0, 0, 5, 5});
    EXPECT_EQ(pixel(2, 2), 0xFFFF0000u);
}

TEST_F(TexTest, TextureOutlivingTheRendererIsHarmless)
{
    auto t = std::make_unique<tex_t>();
    ASSERT_TRUE(t->create({4, 4}, tex_px_argb32, SDL_TEXTUREACCESS_STATIC));
    // Destroying an SDL renderer also frees its textures, so the object is left holding a handle
    // that is no longer valid.
    draw_shutdown();
    t.reset();  // SDL freed it with the renderer; it must not be freed twice
    EXPECT_EQ(get_texture(Str(u"null")), nullptr) << "nothing loads without a renderer";
    ASSERT_TRUE(draw_init());
    EXPECT_NE(get_texture(Str(u"null")), nullptr) << "and a missing renderer marked nothing as broken";
}

}  // namespace

namespace {

// Colour of a pixel of a surface as 0xAARRGGBB.
uint32_t surface_pixel(SDL_Surface* s, int x, int y)
{
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // Rows are stepped by pitch, since SDL may pad them beyond the width. The x * 4 fits only
    // surfaces with four bytes a pixel, which is why the callers convert to ARGB8888 first.
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4),
                s->format, &r, &g, &b, &a);
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

TEST(BundledSkins, NineSliceSkinsHaveBordersAndStateSkinsFiveRows)
{
    // Reads the skins that come with the program, not a temporary folder, so a changed skin
    // picture can fail this test without any change in code.
    const fs::path gfx = test_env::bundled_program_dir() / "gfx";
    struct border_row {
        const char* name;
        int border;
    };
    for (const border_row& r : {border_row{"ui/dlg_bg", 16}, border_row{"ui/tip_bg", 16}, border_row{"ui/sub_2_k", 16},
                                border_row{"ui/menu_bg", 16}, border_row{"ui/scene_foot_64", 8}}) {
        SCOPED_TRACE(r.name);
        SDL_Surface* raw = IMG_Load((gfx / (std::string(r.name) + ".png")).c_str());
        ASSERT_NE(raw, nullptr);
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        // The centre pixel stands for the plain middle. The row through it crosses the left border
        // and the column through it crosses the bottom one, clear of the corners.
        const int cx = s->w / 2, cy = s->h / 2;
        // The frame is a line and a rim in the outer two pixels, well inside the border.
        EXPECT_NE(surface_pixel(s, 0, cy), surface_pixel(s, cx, cy)) << "left edge";
        EXPECT_NE(surface_pixel(s, 1, cy), surface_pixel(s, cx, cy)) << "left rim";
        EXPECT_NE(surface_pixel(s, cx, s->h - 2), surface_pixel(s, cx, cy)) << "bottom rim";
        // For a border of 16 this is column 17: if the frame's drawing reached that far in,
        // stretching the middle would smear it.
        EXPECT_EQ(surface_pixel(s, r.border + 1, cy), surface_pixel(s, cx, cy)) << "the middle starts at the border";
        SDL_FreeSurface(s);
    }
    for (const char* name : {"ui/btn_std", "ui/btn_32_r", "ui/btni_48", "ui/btnc_96"}) {
        SCOPED_TRACE(name);
        SDL_Surface* raw = IMG_Load((gfx / (std::string(name) + ".png")).c_str());
        ASSERT_NE(raw, nullptr);
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        // The five state pictures are stacked in rows of equal height; a remainder would shift the
        // sampled lines away from the middle of their rows.
        ASSERT_EQ(s->h % 5, 0);
        const int row = s->h / 5;
        std::vector<uint32_t> faces;
        // One sample from the middle line of each row, about a sixth of the width from the left: a
        // 96 x 240 skin has rows of 48 and is read at x 16 and y 24, 72, 120, 168 and 216.
        for (int i = 0; i < 5; ++i)
            faces.push_back(surface_pixel(s, s->w / 2 - s->w / 3, i * row + row / 2));
        // Compares all ten pairs, not just neighbours, so that no two button states look the same
        // at the sampled spot.
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                EXPECT_NE(faces[size_t(i)], faces[size_t(j)]) << "rows " << i << " and " << j;
        SDL_FreeSurface(s);
    }
}

}  // namespace
