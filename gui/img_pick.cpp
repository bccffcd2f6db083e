// The image picker and the portrait and sprite pickers.
#include "gui/img_pick.h"

#include <memory>

#include "app/run_loop.h"
#include "app/tex.h"
#include "base/path.h"
#include "base/txt.h"
#include "gui/bar.h"
#include "gui/gui_opts.h"
#include "gui/kept_dlg.h"
#include "gui/wnd_seams.h"

namespace img_pick_cpp {

// The one images dialog (cleared when destroyed).
imgs_dlg_t* the_imgs = nullptr;

// Listing flags of a plain folder and of a folder in every mod: sorted, "_b" and "_f" skipped.
constexpr int32_t pick_list_plain = il_program | dl_skip_bf | dl_sort;
constexpr int32_t pick_list_mods = il_mods | dl_skip_bf | dl_sort;

// Face icon mark-up of a picture at a size, with the face frames the preview flags ask for.
Str pick_face_ico(const Str& pic, int32_t size, int32_t flags, bool attr)
{
    // Size 48, picture "a" and flags 0x60 give "<ico48='a' uh bg=ico/u_face_bg_48
    // bdr=ico/u_face_bdr_48>", with " la=b" before the bracket when attr is set.
    Str s = str_fmt(u"<ico%d='%s' uh", size, pic);
    if (flags & 0x20)
        s.append_fmt(u" bg=ico/u_face_bg_%d", size);
    if (flags & 0x40)
        s.append_fmt(u" bdr=ico/u_face_bdr_%d", size);
    if (attr)
        s.append(u" la=b");
    s.append(u">");
    return s;
}

// A source tip: a leading dollar sign names a text key; any other text stays as it is.
Str pick_tip_text(const Str& tip)
{
    if (!tip.empty() && tip.c_str()[0] == u'$')
        return text_name(tip.c_str() + 1);
    return Str::copy(tip);
}

// The selected bar entry's index (-1 when none).
int32_t pick_bar_sel(const bar_t* bar)
{
    if (!bar)
        return -1;
    for (int32_t i = 0; i < bar->count(); ++i)
        if (bar->item_at(i)->marked())
            return i;
    // With no entry marked, the bar's own selection index decides.
    return bar->sel;
}

}  // namespace img_pick_cpp

// Turns a source into image files. Untagged text is a plain folder, "<mod=folder>" looks for that
// folder in the mods, and "<all>" joins the lists of the bar's other entries. Any other tag gives
// an empty list.
std::vector<Str> img_src_list(const Str& source, const std::vector<src_entry_t>& bar)
{
    using namespace img_pick_cpp;
    std::vector<Str> out;
    Str name, value;
    if (source.empty())
        return out;  // not the whole graphics folder
    if (!str_split_tag_pair(source.c_str(), name, value)) {
        image_list(out, source, pick_list_plain);
    } else if (name == u"mod") {
        image_list(out, value, pick_list_mods);
    } else if (name == u"all") {
        // Every other entry in bar order, each sorted on its own; "all" entries add nothing, a folder
        // named twice comes twice.
        for (const src_entry_t& e : bar) {
            Str n2, v2;
            // Skipping these entries also ends the recursion: an "all" entry would otherwise
            // expand the same bar again without end.
            if (str_split_tag_pair(e.source.c_str(), n2, v2) && n2 == u"all")
                continue;
            std::vector<Str> part = img_src_list(e.source, bar);
            for (Str& f : part)
                out.push_back(std::move(f));
        }
    }
    return out;
}

// Replaces the list's pictures with those of a source. An unknown tag is turned away before the
// list is cleared, so the pictures already shown stay.
void imgs_dlg_t::load_source(const Str& source)
{
    Str name, value;
    if (str_split_tag_pair(source.c_str(), name, value) && name != u"mod" && name != u"all")
        return;  // an unknown tag changes nothing
    const std::vector<Str> files = img_src_list(source, cfg.sources);
    list->clear();
    // A live list lays every item out again at each add: thousands of pictures are laid out once.
    list->set_live(false);
    for (const Str& f : files) {
        const Str img = img_name_from_path(f);
        li_t* it = list->add_item(Str(), Str(), get_texture(img), 0, 0, nullptr, nullptr);
        // The captions are empty, so text2 is where the image name lives; the preview tip and the
        // picker's result both read it from there.
        it->text2 = img;
    }
    list->refresh();
}

// Builds the tip's mark-up from the configured preview entries. An entry of zero or more is an
// icon size for the picture itself, -1 asks for its b variant and -2 for its f variant, both at
// 256. An empty result means there is nothing to show.
Str imgs_dlg_t::preview_text(const Str& pic) const
{
    using namespace img_pick_cpp;
    if (cfg.preview.empty() || pic.empty())
        return Str();
    Str b, f;
    img_variants_bf(pic, b, f);
    Str body;
    for (int32_t n : cfg.preview) {
        Str add;
        if (n >= 0) {
            add = pick_face_ico(pic, n, cfg.preview_flags, true);
        } else if (n == -1) {
            if (!b.empty())
                add = pick_face_ico(b, 256, cfg.preview_flags, true);
        } else if (n == -2) {
            // Without an f variant the b variant stands in, provided its PNG exists. Neither gets
            // the face frames here.
            if (!f.empty())
                add = pick_face_ico(f, 256, 0, false);
            else if (!b.empty() && image_exists(b, tf_png))
                add = pick_face_ico(b, 256, 0, false);
        }
        // A missing variant is skipped before the separator is added, so it leaves no gap.
        if (add.empty())
            continue;
        // The separator depends on the entry that follows: sizes 24 and 32 share a line, and a
        // variant after them starts a new one.
        if (!body.empty())
            body.append(n >= 0 ? u" " : u"\n<dy=8>");
        body.append(add);
    }
    return body.empty() ? Str() : str_fmt(u"<r>%s</r>", body);
}

// A click in the bar loads that entry's source, and a tip request from the list fills the shared
// tip record. Both end here; everything else goes to the base dialog.
bool imgs_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender && sender == hdr && m.code == UI_ITEM_CLICK) {
        if (li_t* it = hdr->item_at(int32_t(m.a1)))
            load_source(it->text2);
        return true;
    }
    if (sender && sender == list && m.code == UI_TIP_ITEM) {
        // For a tip request a1 carries the item's pointer, whereas the bar click above carries an
        // index.
        const li_t* it = reinterpret_cast<const li_t*>(m.a1);
        const Str out = it ? preview_text(it->text2) : Str();
        // The request still counts as handled, but the tip record is left untouched.
        if (out.empty())
            return true;
        tip_info_t& rec = tip_record();
        rec.own_text = out;
        rec.rect = list->rect();
        rec.mode = 3;
        rec.width = 0;
        return true;
    }
    return lv_sel_dlg_t::on_msg(m, sender);
}

// Shows the picker modally and returns the chosen image name, or an empty text when it is
// cancelled or nothing is selected. The dialog is built at the first call and then reused, so
// layout, bar and pictures are set again each time. Pictures come from the source bar if there is
// one, otherwise from the name lists, otherwise from a single folder.
Str img_pick(const Str& result, const img_pick_cfg_t& cfg)
{
    using namespace img_pick_cpp;
    (void)result;
    if (!the_imgs) {
        auto d = std::make_unique<kept_dlg_t<imgs_dlg_t>>(&the_imgs);
        rect_t r{0, 0, 512, 320};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->set_title(text_name(u"sel_img_dlg_title"));
        the_imgs = ui_create_reg(std::move(d));
    }
    imgs_dlg_t* d = the_imgs;
    // Must be set before any load_source call, which reads the bar's sources from here; the
    // preview tips use it too.
    d->cfg = cfg;
    d->cflags = 0;
    lv_t* l = d->list;
    l->icon_align = cfg.pic_align;
    l->def_bg_color = cfg.bg;
    // The dialog is reused, so marks and selection from the last showing have to go, or an old
    // choice could be returned.
    l->clear_marks();
    l->sel = -1;
    const bool bar = !cfg.sources.empty();
    d->hdr->set_visible(bar);

    l->inset_l = l->inset_r = l->inset_t = l->inset_b = 0;
    l->set_item_size(cfg.item_w, cfg.item_h);
    l->set_item_gap(2, 2);
    const sz_t g = l->grid_size(cfg.cols, cfg.rows);
    const sides_t& pad = d->pad;
    // Height of the list and its pads, plus the bar and the gap above the list when there is a
    // bar: 300 + 4 + 4 becomes 334 with a gap of 2 and a bar of 24.
    int32_t ch = g.h + pad.t + pad.b;
    if (bar)
        ch += d->client->spacing + d->hdr->h;
    d->fit_client(g.w + pad.l + pad.r + 16, ch);

    if (bar) {
        d->hdr->clear();
        for (const src_entry_t& e : cfg.sources) {
            li_t* it = d->hdr->add_item(e.caption, pick_tip_text(e.tip), nullptr, uint32_t(e.flags), e.value,
                                        reinterpret_cast<void*>(intptr_t(e.user)), nullptr);
            it->sel_mode = 3;
            it->set_icon(e.icon.c_str(), nullptr);
            // The click handler passes this text to load_source. Entries are added in the order of
            // cfg.sources, so a bar index is also an index into that vector.
            it->text2 = e.source;
        }
        const int32_t at = cfg.src_index ? *cfg.src_index : 0;
        // A remembered index that no longer fits the bar falls back to the first entry, which
        // exists because the sources are not empty here.
        const int32_t pick = d->hdr->is_valid(at) ? at : 0;
        d->hdr->item_at(pick)->flags |= lif_marked;
        d->hdr->sel = pick;
        d->hdr->fit_to_items(-1);
        // The entry was marked directly, without a click, so its pictures have to be loaded here.
        d->load_source(cfg.sources[size_t(pick)].source);
    } else if (!cfg.names.empty() || !cfg.names2.empty()) {
        l->clear();
        l->set_live(false);
        // names takes precedence over names2. Its entries are loaded as file paths, those of
        // names2 as image names.
        const bool paths = !cfg.names.empty();
        for (const Str& n : paths ? cfg.names : cfg.names2) {
            tex_t* t = paths ? get_texture(n, tf_path) : get_texture(n);
            const Str* cached = t ? texture_name(t) : nullptr;
            li_t* it = l->add_item(Str(), Str(), t, 0, 0, nullptr, nullptr);
            // Prefers the name the texture is registered under, so a path can come back as an
            // image name; if no texture was loaded, the given text is kept.
            it->text2 = cached ? *cached : n;
        }
        l->refresh();
    } else {
        // Without a folder the source is empty, which gives an empty list.
        d->load_source(Str(cfg.folder ? cfg.folder : u""));
    }

    const int32_t r = d->run_modal(0, 0);
    // Stored before the result is checked, so the chosen tab is remembered even when the dialog is
    // cancelled.
    if (cfg.src_index && bar)
        *cfg.src_index = pick_bar_sel(d->hdr);
    if (r != modal_ok)
        return Str();
    const li_t* it = l->item_at(l->sel);
    // Returns a copy because the item belongs to the kept dialog, whose list is cleared and
    // refilled on later calls.
    return it ? Str::copy(it->text2) : Str();
}

// Null before the first pick and again after the dialog has been destroyed.
imgs_dlg_t* imgs_dlg() { return img_pick_cpp::the_imgs; }

namespace img_pick_cpp {

// A fixed picker's configuration, built once; its source is kept in a settings variable.
struct fixed_pick_t {
    img_pick_cfg_t cfg;
    int32_t* src = nullptr;  // "sel_face_tab" or "sel_sprt_tab"
};

// Built on the first call and kept for the rest of the run, so later calls reuse the same
// configuration.
fixed_pick_t& face_pick()
{
    static fixed_pick_t p = [] {
        fixed_pick_t f;
        f.cfg.sources = {{Str(), Str(u"$s_def"), Str(u"ico/face_def"), Str(u"pc_faces")},
                         {Str(), Str(u"$s_match_face"), Str(u"ico/face_match"), Str(u"pc_faces_rd")},
                         {Str(), Str(u"$s_old"), Str(u"ico/face_old"), Str(u"faces_pc")},
                         {Str(), Str(u"$s_mod"), Str(u"ico/face_mod"), Str(u"<mod=faces_pc>")},
                         {Str(), Str(u"$all"), Str(u"ico/all"), Str(u"<all>")}};
        f.cfg.preview = {24, 32, 48, 64, 72, -1, -2};
        // 96 is 0x20 + 0x40, so the previews get both the face background and the border.
        f.cfg.preview_flags = 96;
        f.cfg.item_w = f.cfg.item_h = 72;
        f.src = &sel_face_tab;
        return f;
    }();
    return p;
}

fixed_pick_t& sprite_pick()
{
    static fixed_pick_t p = [] {
        fixed_pick_t f;
        f.cfg.sources = {{Str(), Str(u"$s_def"), Str(u"ico/sprt_def"), Str(u"pc_sprites")},
                         {Str(), Str(u"$s_mod"), Str(u"ico/sprt_mod"), Str(u"<mod=units_pc>")},
                         {Str(), Str(u"$all"), Str(u"ico/all"), Str(u"<all>")}};
        f.cfg.preview = {32, 48, 64, 96, -1, -2};
        // No frame bits: sprites are previewed without face background or border.
        f.cfg.preview_flags = 0;
        f.cfg.item_w = f.cfg.item_h = 96;
        f.cfg.pic_align = 0x108;
        f.src = &sel_sprt_tab;
        return f;
    }();
    return p;
}

Str run_fixed(fixed_pick_t& p, const Str& current)
{
    // The settings file may hold any number: a source outside the bar opens on the first one.
    if (*p.src < 0 || *p.src >= int32_t(p.cfg.sources.size()))
        *p.src = 0;
    // img_pick reads the opening tab through this pointer and writes the last one back, which
    // updates the settings variable itself.
    p.cfg.src_index = p.src;
    return img_pick(current, p.cfg);
}

}  // namespace img_pick_cpp

Str pick_face(const Str& current) { return img_pick_cpp::run_fixed(img_pick_cpp::face_pick(), current); }
Str pick_sprite(const Str& current) { return img_pick_cpp::run_fixed(img_pick_cpp::sprite_pick(), current); }
