// The image picker: what each kind of source lists, the preview tooltip of a picture and its
// variants, and runs of the picker and of the portrait picker inside their own modal loop.
#include <filesystem>

#include <lua.hpp>

#include "app/res.h"
#include "app/run_loop.h"
#include "base/lua_sc.h"
#include "base/path.h"
#include "base/str_test_util.h"
#include "gui/gui_opts.h"
#include "gui/img_pick.h"
#include "gui/tooltip.h"
#include "wnd_kit.h"

namespace {

namespace fs = std::filesystem;

class ImgPickTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        // Pictures of two program folders and one mod; the "_b"/"_f" variants and other files are
        // never listed.
        for (const char* f : {"gfx/pa/b1.png", "gfx/pa/a1.png", "gfx/pa/a1_b.png", "gfx/pa/a1_f.png",
                              "gfx/pa/c1.jpg", "gfx/pb/z9.png", "gfx/pb/z9_b.png", "mods/m1/gfx/pa/m7.png"})
            put_png(f);
        write(prog.path() / "gfx/pa/notes.txt");
        write(prog.path() / "gfx/pa/sub.png.bak");
        mods_forget();
        mods_install_image_list();
        sc_t& sc = script_context();
        sc.lua_ex_t::open();
        ASSERT_EQ(luaL_dostring(sc.L, "sel_img_dlg_title = 'Pick'\ns_def = 'Std'\nall = 'Everything'\n"), 0);
        app_hooks().layout = [this] {
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            if (auto* d = dynamic_cast<imgs_dlg_t*>(modal_top()); d && script)
                script(d);
        };
    }
    void TearDown() override
    {
        script_context().close();
        image_list_set_mods(nullptr);
        mods_forget();
        WndRenderKit::TearDown();
    }
    void put_png(const std::string& rel)
    {
        fs::create_directories((prog.path() / rel).parent_path());
        fs::copy_file(prog.path() / "gfx/null.png", prog.path() / rel);
    }
    static void write(const fs::path& p)
    {
        std::FILE* f = std::fopen(p.string().c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("x", f);
        std::fclose(f);
    }
    // Image names of a listing, from the graphics folder on.
    static std::vector<std::string> names(const std::vector<Str>& files)
    {
        std::vector<std::string> out;
        for (const Str& f : files) {
            const std::string s = u8(f);
            const size_t at = s.rfind("gfx/");
            out.push_back(at == std::string::npos ? s : s.substr(at + 4));
        }
        return out;
    }
    static std::vector<std::string> list_names(const lv_t* l)
    {
        std::vector<std::string> out;
        for (const li_t* it : l->items)
            out.push_back(u8(it->text2));
        return out;
    }
    static src_entry_t src(const char16_t* source) { return {Str(), Str(u"$s_def"), Str(u"ico/all"), Str(source)}; }

    std::function<void(imgs_dlg_t*)> script;  // per-frame script of the running picker
    int frames = 0;                           // frames run so far
};

TEST_F(ImgPickTest, EachKindOfSourceListsItsPicturesInBarOrder)
{
    const std::vector<src_entry_t> bar{src(u"pb"), src(u"<mod=pa>"), src(u"<all>"), src(u"pa"), src(u"pb")};
    struct row_t {
        const char16_t* source;
        std::vector<std::string> want;
    };
    const row_t rows[] = {
        {u"pa", {"pa/a1.png", "pa/b1.png", "pa/c1.jpg"}},
        {u"pb", {"pb/z9.png"}},
        {u"<mod=pa>", {"pa/m7.png"}},
        // Every other entry in bar order, a folder named twice listed twice, "<all>" itself adds nothing.
        {u"<all>", {"pb/z9.png", "pa/m7.png", "pa/a1.png", "pa/b1.png", "pa/c1.jpg", "pb/z9.png"}},
        {u"<odd=pa>", {}},
        {u"no_such_folder", {}},
        {u"", {}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(u8(Str(r.source)));
        EXPECT_EQ(names(img_src_list(Str(r.source), bar)), r.want);
    }
}

TEST_F(ImgPickTest, PreviewShowsSizesThenTheLargeVariants)
{
    imgs_dlg_t d;
    EXPECT_EQ(u8(d.preview_text(Str(u"pa/a1"))), "") << "no sizes, no preview";
    d.cfg.preview = {24, 72, -1, -2};
    d.cfg.preview_flags = 96;
    struct row_t {
        const char16_t* pic;
        const char* want;
    };
    const row_t rows[] = {
        {u"pa/a1",
         "<r><ico24='pa/a1' uh bg=ico/u_face_bg_24 bdr=ico/u_face_bdr_24 la=b> "
         "<ico72='pa/a1' uh bg=ico/u_face_bg_72 bdr=ico/u_face_bdr_72 la=b>"
         "\n<dy=8><ico256='pa/a1_b' uh bg=ico/u_face_bg_256 bdr=ico/u_face_bdr_256 la=b>"
         "\n<dy=8><ico256='pa/a1_f' uh></r>"},
        // No "_f": the "_b" variant stands in for it, without frames.
        {u"pb/z9",
         "<r><ico24='pb/z9' uh bg=ico/u_face_bg_24 bdr=ico/u_face_bdr_24 la=b> "
         "<ico72='pb/z9' uh bg=ico/u_face_bg_72 bdr=ico/u_face_bdr_72 la=b>"
         "\n<dy=8><ico256='pb/z9_b' uh bg=ico/u_face_bg_256 bdr=ico/u_face_bdr_256 la=b>"
         "\n<dy=8><ico256='pb/z9_b' uh></r>"},
        // Neither variant: the sizes only.
        {u"pa/b1",
         "<r><ico24='pa/b1' uh bg=ico/u_face_bg_24 bdr=ico/u_face_bdr_24 la=b> "
         "<ico72='pa/b1' uh bg=ico/u_face_bg_72 bdr=ico/u_face_bdr_72 la=b></r>"},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(u8(Str(r.pic)));
        EXPECT_EQ(u8(d.preview_text(Str(r.pic))), r.want);
    }
    // Only large variants: the first one gets no separator in front.
    d.cfg.preview = {-2};
    d.cfg.preview_flags = 0;
    EXPECT_EQ(u8(d.preview_text(Str(u"pa/a1"))), "<r><ico256='pa/a1_f' uh></r>");
}

TEST_F(ImgPickTest, CancelStoresTheSourceAndAClickChoosesAPicture)
{
    int32_t src_at = 1;
    img_pick_cfg_t cfg;
    cfg.sources = {src(u"pb"), src(u"pa"), src(u"<all>")};
    cfg.src_index = &src_at;
    cfg.item_w = cfg.item_h = 40;
    cfg.cols = 5;
    cfg.rows = 3;
    std::vector<std::vector<std::string>> seen;
    bool bar_shown = false;
    int32_t cols = 0, rows = 0;
    script = [&](imgs_dlg_t* d) {
        bar_shown = d->hdr->shown();
        cols = d->list->cols_fitting();
        rows = d->list->rows_fitting();
        seen.push_back(list_names(d->list));  // the source read through src_index
        click_item(d->hdr, 0);
        seen.push_back(list_names(d->list));
        end_modal(modal_cancel);
    };
    EXPECT_EQ(u8(img_pick(Str(), cfg)), "");
    EXPECT_EQ(src_at, 0) << "a cancelled run still stores the chosen source";
    EXPECT_TRUE(bar_shown);
    EXPECT_EQ(cols, 5);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"pa/a1", "pa/b1", "pa/c1"}, {"pb/z9"}}));

    script = [&](imgs_dlg_t* d) { click_item(d->list, 0); };
    EXPECT_EQ(u8(img_pick(Str(), cfg)), "pb/z9");

    // A source chosen in the bar is laid out at once: its first picture takes the very next click.
    src_at = 1;
    bool first = true;
    script = [&](imgs_dlg_t* d) {
        if (!first) return;
        first = false;
        click_item(d->hdr, 0);
        click_item(d->list, 0);
    };
    EXPECT_EQ(u8(img_pick(Str(), cfg)), "pb/z9");

    // Without sources: no bar, the image names as given.
    img_pick_cfg_t plain;
    plain.names2 = {Str(u"pa/b1"), Str(u"pb/z9")};
    plain.item_w = plain.item_h = 40;
    script = [&](imgs_dlg_t* d) {
        bar_shown = d->hdr->shown();
        click_item(d->list, 1);
    };
    EXPECT_EQ(u8(img_pick(Str(), plain)), "pb/z9");
    EXPECT_FALSE(bar_shown);
}

TEST_F(ImgPickTest, FixedPickersOpenOnTheSourceTheSettingsHoldAndStoreTheChosenOne)
{
    const int32_t keep_face = sel_face_tab, keep_sprt = sel_sprt_tab;
    std::vector<std::string> sources, tips;
    int32_t marked = -1, click = -1;
    script = [&](imgs_dlg_t* d) {
        sources.clear();
        tips.clear();
        marked = -1;
        for (int32_t i = 0; i < d->hdr->count(); ++i) {
            sources.push_back(u8(d->hdr->item_at(i)->text2));
            tips.push_back(u8(d->hdr->item_at(i)->tip));
            if (d->hdr->item_at(i)->marked())
                marked = i;
        }
        if (click >= 0)
            click_item(d->hdr, click);
        end_modal(modal_cancel);
    };
    // "sel_face_tab" as read from the settings file.
    sel_face_tab = 2;
    click = 3;
    EXPECT_EQ(u8(pick_face(Str())), "");
    EXPECT_EQ(sources, (std::vector<std::string>{"pc_faces", "pc_faces_rd", "faces_pc", "<mod=faces_pc>", "<all>"}));
    EXPECT_EQ(tips[0], "Std");
    EXPECT_EQ(tips[4], "Everything");
    EXPECT_EQ(marked, 2) << "the face picker opens on the source of \"sel_face_tab\"";
    EXPECT_EQ(sel_face_tab, 3) << "a cancelled run still stores the chosen source";
    click = -1;
    EXPECT_EQ(u8(pick_face(Str())), "");
    EXPECT_EQ(marked, 3);
    // The sprite picker has its own key; a stored number beyond its bar opens on the first source.
    sel_sprt_tab = 9;
    click = 1;
    EXPECT_EQ(u8(pick_sprite(Str())), "");
    EXPECT_EQ(sources, (std::vector<std::string>{"pc_sprites", "<mod=units_pc>", "<all>"}));
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(sel_sprt_tab, 1);
    EXPECT_EQ(sel_face_tab, 3) << "the sprite picker leaves the face picker's key alone";
    EXPECT_EQ(imgs_dlg()->list->icon_align, 0x108);
    sel_face_tab = keep_face;
    sel_sprt_tab = keep_sprt;
}

TEST_F(ImgPickTest, FacePickerWithAPreviewTooltipIsDrawn)
{
    int n = 0;
    bool tip = false;
    script = [&](imgs_dlg_t* d) {
        if (++n == 1) {
            click_item(d->hdr, 0);  // the remembered source may be another test's
            const rect_t r = d->list->item_rect(1);
            mouse_to(r.x + r.w / 2, r.y + r.h / 2);
            return;
        }
        clock.advance_ms(20);
        frame_timer().tick();
        if (n < 40 && !tip_visible())
            return;
        show_ground_scene_t ground;
        ground.draw();
        wnd_tree().update_tree(&ui_desktop_wnd());
        wnd_tree().draw_tree(&ui_desktop_wnd());
        save_frame("face_picker_preview.png");
        tip = tip_visible() && u8(tip_wnd().text()).find("<ico72=") != std::string::npos;
        end_modal(modal_cancel);
    };
    pick_face(Str());
    EXPECT_TRUE(tip) << "the preview tooltip of a bundled portrait";
}

}  // namespace
