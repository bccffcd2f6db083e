/*
 * Builds the marked-up texts that show sites to the player: links, captions, tooltips and
 * descriptions, and a list dialog that can start a journey. Small helpers wrap one value or link
 * each, and site_tooltip and site_brief join their results into whole texts. Several parts come
 * from site_hooks(), and an unset hook leaves its part empty or hands over to a plain function.
 * Newlines and spaces are mostly put in front of a part by whoever adds it, so an absent part
 * leaves no gap.
 */
#include "world/site_texts.h"

#include "app/scene.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/sel_box.h"
#include "maps/map_opts.h"
#include "items/itm_name.h"
#include "sheets/enc_txt.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"

namespace site_texts {

// One row of the services list: flag, icon, text key, tooltip key.
struct svc_row_t {
    uint32_t flag;
    const char16_t* icon;
    const char16_t* key;
    const char16_t* tip;
};
constexpr svc_row_t svc_rows[] = {
    {sf_adv_guild, u"town_g_adv", u"s_adv_guild", u"$s_adv_guild_nd"},
    {sf_cft_guild, u"town_g_cft", u"s_cft_guild", u"$s_cft_guild_nd"},
    {sf_bank, u"town_bnk", u"s_bank", u"$s_bank_nd"},
    {sf_licence, u"town_mkt", u"trade_license", u"$trade_license_nd"},
    {sf_warehouse, u"bag_wh", u"s_warehouse", u"$s_warehouse_nd"},
    {sf_marked, u"_s_mkr", u"s_mrkd", u"$s_mrkd_nd"},
};
// This must hold the flag of every row above: a service missing here would not be shown at a site
// that has no other.
constexpr uint32_t svc_any = sf_licence | sf_bank | sf_adv_guild | sf_cft_guild | sf_marked | sf_warehouse;

const Str& txt(const char16_t* key)
{
    return get_text(key).n;
}

// A number with its caption, as the town tooltip shows population, prosperity and relation.
Str figure(const char16_t* tip, int32_t v, const char16_t* key)
{
    // The format adds the "$" to the tooltip key, so callers pass it bare, while the keys in
    // svc_rows already carry theirs.
    return str_fmt(u"<t=$%s><f=b6>%d</f> <c=taw>%s</c></t>", tip, v, txt(key));
}

// "<c=twa>%s:</c> %s" of a text and a value.
Str labelled(const char16_t* key, const Str& value)
{
    return str_fmt(u"<c=twa>%s:</c> %s", txt(key), value);
}

}  // namespace site_texts

Str site_chlg_lv(int32_t level)
{
    const auto& seam = site_hooks().mk_chlg_lv;
    // A set hook replaces mk_chlg_lv completely.
    return seam ? seam(level) : mk_chlg_lv(level);
}

Str site_heading(const Str& text)
{
    return str_fmt(u"<f=b+ c=y hr=b>%s</f>\n", text);
}

Str site_link_text(const wsite_t* s)
{
    // A null site gives a visible "ERR" instead of a crash, which also covers site_link_by_id when
    // its lookup finds nothing.
    if (!s)
        return Str(u"ERR");
    return str_fmt(u"<c=fc_bb t=#wsite_%d>%s</c>", s->id, site_disp_name(*s));
}

Str site_link_by_id(int32_t id)
{
    return site_link_text(site_by_id(id));
}


Str site_label_full(const wsite_t& s)
{
    Str out = site_label(s);
    const auto& h = site_hooks().state_marks;
    const Str marks = h ? h(s) : Str();
    if (!marks.empty()) {
        out += u" ";
        out += marks;
    }
    return out;
}

Str site_caption(const wsite_t& s, int32_t flags)
{
    Str out = site_label_full(s);
    // Bit 1 adds the travel time and bit 2 puts it in an <r> tag. Bit 2 has no effect without bit
    // 1, so useful values are 0, 1 and 3.
    if (flags & 1) {
        Str est;
        travel_time_estimate({s.x, s.y}, est);
        out += u" ";
        out += (flags & 2) ? str_fmt(u"<r>%s</r>", est) : est;
    }
    return out;
}

Str site_name_lyr(const wsite_t& s, int32_t level)
{
    Str out = site_disp_name(s);
    // Levels 0 and -1 stand for no level to show, and in scene 4 the name is always given alone.
    if (scene_kind != 4 && level != -1 && level != 0) {
        out += u" - ";
        out += str_fmt(site_texts::txt(u"s_lyr_d").c_str(), level);
    }
    return out;
}

void site_services_text(const wsite_t& s, Str& text)
{
    // Leaving here keeps the heading from appearing over an empty list.
    if (!(s.flags & site_texts::svc_any))
        return;
    text += u"\n<dy=8>";
    text += site_heading(site_texts::txt(u"s_facs"));
    for (const auto& r : site_texts::svc_rows)
        if (s.flags & r.flag)
            text += str_fmt(u"<t=\"%s\"><ico=ico/%s> %s</t>\n", r.tip, r.icon, site_texts::txt(r.key));
    // Each row ends in a newline, and the last is cut because callers start their next part with
    // one of their own.
    if (!text.empty() && text.view().back() == u'\n')
        text = Str(text.view().substr(0, text.view().size() - 1));
}

Str site_specialties_icons(const wsite_t& s, uint32_t size_flags)
{
    // Bit 0x800 chooses 64 pixel pictures, as site_brief does; the tooltip passes 0 and gets 16.
    const int32_t size = (size_flags & 0x800) ? 64 : 16;
    Str out;
    for (int32_t id : s.specialties)
        // Each picture sets its line's height ("uh"): a row of them stands below the heading and
        // a wrapped row below the one before.
        out += str_fmt(u"<t=#itm_%d tip_w=320><ico%d='%s' bg=ico/_io_%d uh></t>", id, size,
                       item_icon_path(id, size, 0, Str()), size);
    return out;
}

Str site_tooltip(const wsite_t& s)
{
    // god_view shows a site's details as if it had been visited, but last_visit stays 0 and the
    // date part below still says unvisited.
    const bool seen = s.last_visit != 0 || god_view;
    const int32_t t = s.type;
    Str out;
    // This shorter form serves every site that is not a town, visited or not, as well as towns not
    // yet seen.
    auto unvisited_part = [&] {
        if (!s.name_text().empty())
            out += site_heading(str_fmt(u"<c=#%08x>%s</c>", 0xfff8f8eeu, s.name_text()));
        out += str_fmt(u"<ico=%s> %s", site_kind_icon_name(t), site_types_table(t).n);
        site_services_text(s, out);
    };
    if (seen && is_town_type(t)) {
        if (!s.name_text().empty())
            out += str_fmt(u"<f=b++ c=y hr=b>%s</f>\n", s.name_text());
        out += str_fmt(u"<t=$town_sz_nd><ico=%s> %s</t>\n<dy=8>", site_kind_icon_name(t), town_sizes_table(s.town_size).n);
        out += site_texts::figure(u"population_nd", s.pop, u"population");
        out += u"\n";
        out += site_texts::figure(u"prosperity_nd", s.prs, u"prosperity");
        out += u"\n";
        out += site_texts::figure(u"relation_nd", s.relation, u"relation");
        site_services_text(s, out);
        const auto& h = site_hooks();
        const Str bus = h.bus_summary ? h.bus_summary(s) : Str();
        if (!bus.empty()) {
            out += u"\n<dy=8>";
            out += site_heading(site_texts::txt(u"s_buss"));
            out += bus;
        }
        // The heading is written when there are specialties or jobs, and the newline between them
        // only when there are both.
        if (!s.specialties.empty() || !s.jobs.empty()) {
            out += u"\n<dy=8>";
            out += site_heading(site_texts::txt(u"s_others"));
            if (!s.specialties.empty())
                out += site_texts::labelled(u"specialties", site_specialties_icons(s, 0));
            if (!s.specialties.empty() && !s.jobs.empty())
                out += u"\n";
            if (!s.jobs.empty())
                out += site_texts::labelled(u"s_qsts", h.jobs_text ? h.jobs_text(s.jobs, 0x40000) : Str());
        }
    } else {
        unvisited_part();
    }
    if (seen) {
        if (s.owner)
            out += str_fmt(u"\n<t=$belongs_to_nd c=taw>%s:</t> %s", site_texts::txt(u"belongs_to"), site_link_by_id(s.owner));
        if (!s.jurisdictions.empty()) {
            out += str_fmt(u"\n<t=$jurisdictions_nd c=taw>%s:</t> ", site_texts::txt(u"jurisdictions"));
            for (size_t i = 0; i < s.jurisdictions.size(); ++i) {
                if (i)
                    out += u",";
                out += site_link_by_id(s.jurisdictions[i]);
            }
        }
    }
    // Special sites end here, without visit dates.
    if (is_spc_type(t))
        return out;
    out += u"<hr>";
    if (s.last_visit) {
        out += u"\n";
        out += site_texts::labelled(u"last_visit_date", mk_date(s.last_visit));
        const char16_t* next = t >= 1 && t <= 4 ? u"s_restock" : is_res_type(t) ? u"s_res_respawn" : u"s_next_reset";
        out += u"\n";
        // This is the first day of next month: with a month_len of 30, day 47 gives 30 * (1 + 1) =
        // 60.
        out += site_texts::labelled(next, mk_date(month_len * (game_day / month_len + 1)));
    } else {
        out += str_fmt(u"\n<c=twa>%s</c>", site_texts::txt(u"unvisited"));
    }
    // Only a dungeon seen shows its level.
    if (is_dgn_type(t) && seen) {
        out += u"<hr>";
        out += site_chlg_lv(s.level);
    }
    if (is_res_type(t)) {
        out += u"\n";
        // Ownership is tested first, so an owned site that also has a permit shows only the
        // ownership line. The occupied line is independent and can follow any of the three.
        if (s.flags & sf_owned)
            out += str_fmt(u"<c=#%08x>%s</c>", 0xff66ee99u, site_texts::txt(u"s_own_site"));
        else if (s.flags & sf_permit)
            out += str_fmt(u"<c=#%08x>%s</c>", 0xff66ee99u, site_texts::txt(u"s_have_pl"));
        else
            out += str_fmt(u"<c=#%08x>%s</c>", 0xffee3366u, site_texts::txt(u"s_no_pl"));
        if (s.flags & sf_occupied)
            out += str_fmt(u"\n<c=#%08x>%s</c>", 0xffee3366u, site_texts::txt(u"s_occupied_by_mob"));
    }
    return out;
}

namespace site_texts {

// The prosperity or relation key of a value: steps of 20; a relation below 0 takes the "_" key.
Str brief_key(const char16_t* stem, int32_t v)
{
    // Division rounds toward zero, so 57 gives the ending "_40" and -45 gives "_40_". Values from
    // -19 to 19 all give "_0", so a slightly negative relation reads as neutral.
    const int32_t q = v / 20;
    if (q >= 0)
        return str_fmt(u"%s_%d", stem, q * 20);
    return str_fmt(u"%s_%d_", stem, -q * 20);
}


}  // namespace site_texts

Str site_brief(const wsite_t& s)
{
    if (s.type == st_frt) {
        const wsite_t* o = s.owner ? site_by_id(s.owner) : nullptr;
        // A fort without an owner, or whose owner is not found, has no description.
        if (!o)
            return Str();
        return str_fmt(site_texts::txt(u"fort_brief").c_str(), site_link_text(&s), site_link_text(o));
    }
    if (!is_town_type(s.type))
        return Str();
    const Str pk = site_texts::brief_key(u"town_prosperity", std::max(s.prs, 0));
    // The number shown is rounded down to the same step as the key, so a prosperity of 57 is shown
    // as 40.
    Str p = str_fmt(get_text(pk).n.c_str(), (s.prs / 20) * 20);
    // Names go in after the formatting, so a percent sign in one is not read as a format code.
    p.replace(u"{town_name}", site_link_text(&s).c_str(), INT32_MAX);
    p.replace(u"{town_sz_brief}", town_sizes_table(s.town_size).b.c_str(), INT32_MAX);
    const int32_t q = s.relation / 20;
    const Str rk = site_texts::brief_key(u"town_relation", s.relation);
    // The sign is dropped from the number; for steps below 0 the key's trailing "_" selects the
    // text that tells the two sides apart.
    const Str r = str_fmt(get_text(rk).n.c_str(), q >= 0 ? q * 20 : -q * 20);
    Str sp = str_fmt(u"%s:\n", site_texts::txt(u"local_specialties"));
    if (s.specialties.empty()) {
        sp += site_texts::txt(u"s_none");
    } else {
        sp += u"\n";
        sp += site_specialties_icons(s, 0x800);
    }
    return str_fmt(u"%s\n\n%s\n\n%s", p, r, sp);
}

void site_list_dialog(const site_list_t& list)
{
    std::vector<Str> texts;
    std::vector<int32_t> values;
    for (size_t i = 0; i < list.size(); ++i) {
        texts.push_back(site_caption(*list[i], wld_tvl_lmt != 0 ? 3 : 0));
        // Values start at 1, so the answer is one more than the list index, and a result outside 1
        // to the list's size starts no journey.
        values.push_back(int32_t(i) + 1);
    }
    const int r = z_lv_sel_box(texts, values, 0, box_txt_t(box_default), -15, 600, 2, 40);
    if (r >= 1 && size_t(r) <= list.size())
        wld_travel_to({list[size_t(r) - 1]->x, list[size_t(r) - 1]->y}, true);
}
