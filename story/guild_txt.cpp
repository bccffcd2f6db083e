/*
 * Builds the marked-up strings that the guild's windows, menus and notices show. Small helpers
 * wrap text in colour, font, header and icon tags, and the larger functions join their results
 * into level descriptions, progress lines and tooltips. The numbers come from guild_st(),
 * guild_db() and the party at the time of the call, so a string has to be built again after a
 * change. Apart from the notice and message box functions, the code only returns text and changes
 * no game state.
 */
#include "story/guild_txt.h"

#include <algorithm>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "gui/box.h"
#include "story/gen_quests.h"
#include "story/guild.h"
#include "story/guild_lv.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace guild_txt {

// Returns a reference to the record's own string; callers here copy it into a new string or use it
// at once.
const Str& tx(const char16_t* key) { return get_text(key).n; }

// Elite reward counter of a kind.
int32_t er_count(int32_t kind)
{
    const guild_state_t& g = guild_st();
    // An unknown kind counts as 0.
    return kind == 1 ? g.er_dgns : kind == 2 ? g.er_jobs : kind == 3 ? g.er_wqts : 0;
}

}  // namespace guild_txt

Str mk_scrn_text_bg(int32_t w, int32_t h) { return str_fmt(u"<img=ui/scrn_text_bg sz=%dx%d da=f la=c>", w, h); }

Str mk_c_if(bool flag, const Str& text, uint32_t colour) { return flag ? mk_c(colour, text) : text; }

Str mk_c_done(const Str& text) { return mk_c(gtx_col_white, text); }

Str mk_font(const Str& text, int32_t font) { return str_fmt(u"<f=#%d>%s</f>", font, text); }

Str mk_big_hdr(const Str& text) { return str_fmt(u"<f=b++ c=y hr=b>%s</f>", text); }

Str mk_big_hdr_nl(const Str& text) { return gtx_cat(mk_big_hdr(text), Str(u"\n")); }

Str mk_sub_hdr_nl(const Str& text) { return str_fmt(u"<f=b+ c=y>%s</f>\n", text); }

Str mk_sub_hdr_para(const Str& text) { return gtx_cat(Str(u"\n\n"), mk_sub_hdr_nl(text)); }

Str mk_ico_sz_attr(const Str& icon, int32_t size, const Str& attrs)
{
    return str_fmt(u"<ico%d=ico/%s %s>", size, icon, attrs);
}

Str mk_ico_sz(const Str& icon, int32_t size) { return str_fmt(u"<ico%d=ico/%s>", size, icon); }

// Zero uses get a different colour tag, so an exhausted feature stands out: 3 of 5 gives [3/5] in
// colour b, 0 of 5 gives [0/5] in colour a.
Str mk_qty_frac(int32_t count, int32_t cap)
{
    if (count != 0)
        return str_fmt(u" <c=b>[%d/%d]</c>", count, cap);
    return str_fmt(u" <c=a>[%d/%d]</c>", 0, cap);
}

// The sign is always printed: 1 becomes [+1] and -2 becomes [-2].
Str mk_plus_n(int32_t n) { return mk_c(gtx_col_blue, str_fmt(u" [%+d]", n)); }

// The blank flag is added to whatever flags the caller passes.
Str mk_times_n(int32_t count, uint32_t flags)
{
    Str s;
    mk_count_suffix(s, count, static_cast<int>(flags | times_blank));
    return s;
}

// Passes two versions on: the text as given, and a coloured one with its icons reduced to size 16.
void notify_ico16(const Str& text, int32_t font, uint32_t colour, uint32_t flags)
{
    ani_notify_and_log(text, mk_c(colour, mk_ico_resize(text.c_str(), 16)), colour, font, flags);
}

// Reduces the icons beforehand, so that both versions carry the small ones.
void notify_ico16b(const Str& text, int32_t font, uint32_t colour, uint32_t flags)
{
    notify_ico16(mk_ico_resize(text.c_str(), 16), font, colour, flags);
}

int32_t msg_box_ok(const Str& text, const Str& caption, int32_t flags)
{
    return z_msg2_box(text, caption, flags, box_auto_size, 512, nullptr, nullptr);
}

Str alv_num_text(int32_t n)
{
    return str_fmt(u"<c=twa>%s</c>%s<b>%d</b>", guild_txt::tx(u"s_alv"), guild_txt::tx(u"_pm_wsp"), n);
}

// The list alternates feature id and amount, and only the ids are drawn: {3, 2, 9, 1} shows the
// icons of features 3 and 9. An id left without an amount at the end is ignored.
Str alv_feas_icons(int32_t i)
{
    const std::vector<int32_t>& pairs = alv_get(i).feas;
    Str out;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2)
        out += mk_tip(fea_ico24(pairs[k]).c_str(), fmt_tip_id(u"fea", pairs[k]).c_str());
    return out;
}

// Full details are given up to one level above the current one. At level 2, level 3 is described
// in full, while level 4 shows only its title and a short red line.
Str alv_desc(int32_t i)
{
    const guild_state_t& g = guild_st();
    Str s = mk_big_hdr_nl(alv_title(i, 32));
    // Compared in 64 bits so that adding 1 cannot overflow.
    if (int64_t(i) > int64_t(g.alv) + 1) {
        s += str_fmt(u"<c=r f=b+>%s</c>", guild_txt::tx(u"s_alv_s"));
        return s;
    }
    // The party level is read once for two purposes: it turns the requirement red when too low,
    // and it sets the fee, which is therefore the fee at today's level and not at the required
    // one.
    const int32_t plv = plyr_pty().lv(), req = alv_req_pty_lv(i);
    s += guild_txt::tx(u"s_axp_d");
    s += u"\n\n";
    const Str lv = str_fmt(u"<t=$s_pc_lv_nd tk=lv b><ico%d=ico/lv la=b>%d</t>", 24, req);
    s += mk_ty_label(guild_txt::tx(u"s_req_pty_lv").c_str(), mk_c_if(plv < req, lv, gtx_col_red).c_str());
    s += u"\n";
    s += mk_ty_label(guild_txt::tx(u"s_req_rnw").c_str(), axp_amount_text(alv_thr(i), 24).c_str());
    s += u"\n";
    s += mk_ty_label(guild_txt::tx(u"s_mm_mem_fee").c_str(), gold_ico_text(alv_fee(i, plv), 24, Str()).c_str());
    s += mk_sub_hdr_para(txt_colon(guild_txt::tx(u"s_bnfs").c_str()));
    s += alv_feas_text(i);
    return s;
}

Str axp_text()
{
    const guild_state_t& g = guild_st();
    // At the top level there is no next threshold, so the index is held to the last level of the
    // table; an empty table gives index 0.
    const int32_t next = alv_thr(std::min(g.alv + 1, std::max(guild_db().alv_size - 1, 0)));
    return gtx_cat(mk_c(gtx_col_cyan, str_fmt(u"%d/%d", g.axp, next)), Str(u"<ico24=ico/alv_xp la=b>"));
}

Str axp_amount_text(int32_t amount, int32_t size)
{
    return gtx_cat(mk_c(gtx_col_cyan, str_fmt(u"%d", amount)), str_fmt(u"<ico%d=ico/%s>", size, u"alv_xp"));
}

Str gold_ico_text(int64_t amount, int32_t size, const Str& attrs)
{
    return gtx_cat(num_to_short_str(double(amount)), str_fmt(u"<ico%d=ico/gold%s>", size, attrs));
}

// Shows the counter followed by the reward thresholds of its kind, with the reached ones in white.
// A count of 12 with rules at 10 and 20 gives 12(10/20), where only the 10 is highlighted.
Str er_counts_text(int32_t kind)
{
    Str s = str_fmt(u"%d", guild_txt::er_count(kind));
    Str nums;
    for (const auto& [key, r] : guild_db().elt_rwds) {
        if (r.kind != kind)
            continue;
        if (!nums.empty())
            nums += u"/";
        const Str n = str_fmt(u"%d", r.num);
        nums += guild_txt::er_count(kind) >= r.num ? mk_c_done(n) : n;
    }
    // A kind without rules shows its counter alone.
    if (!nums.empty())
        s += str_fmt(u"<c=a>(%s)</c>", nums);
    return s;
}

const er_kind_txt_t& er_kind_txt(int32_t kind)
{
    static constexpr er_kind_txt_t kinds[] = {{u"ws_dgn", u"s_dgner_ttl", u"s_dd_dgns"},
                                              {u"ws_cty", u"s_jober_ttl", u"s_dd_jobs"},
                                              {u"qst_3_0", u"s_wqter_ttl", u"s_dd_wqts"}};
    // Kinds outside 1 to 3 fall back to the first entry, so the returned reference is valid for
    // any input.
    return kind >= 1 && kind <= 3 ? kinds[kind - 1] : kinds[0];
}

Str er_progress_text()
{
    // Each counter its own picture and tooltip: one picture under one tooltip for all of them left the
    // player guessing which count was which.
    const Str head = txt_label_value(guild_txt::tx(u"s_prg").c_str(), er_fea_name().c_str());
    Str s;
    for (int32_t kind = 1; kind <= 3; ++kind) {
        // Kind 3 is the last one, so leaving the loop here hides only the world quest counter.
        if (kind == 3 && !er_wqts_shown())
            break;
        const er_kind_txt_t& k = er_kind_txt(kind);
        if (kind > 1)
            s += u" ";
        const Str tip = str_fmt(u"%s\n%s", head, guild_txt::tx(k.title));
        s += mk_tip(gtx_cat(mk_ico_sz(k.icon, 24), er_counts_text(kind)).c_str(), tip.c_str());
    }
    return s;
}

Str fea_plus1_text(int32_t id)
{
    const Str s = gtx_cat(fea_label(id), mk_plus_n(1));
    return mk_tip(s.c_str(), fmt_tip_id(u"fea", id).c_str());
}

// The site is looked up by the stored id, and the label stays empty when no site has that id.
Str fea_ret_text()
{
    const int32_t id = guild_st().fea_ret;
    const wsite_t* site = site_exact(id);
    const Str label = site ? site_label(*site) : Str();
    return mk_ty_label(guild_txt::tx(u"s_ret_pt").c_str(), mk_tip(label.c_str(), fmt_tip_id(u"wsite", id).c_str()).c_str());
}

Str fea_tip_text(int32_t id)
{
    Str s = mk_big_hdr_nl(fea_label(id));
    s += fea_get(id).desc;
    // 18 is the return point feature; its tooltip names the place only once one has been stored.
    if (id == 18 && guild_st().fea_ret != 0) {
        s += u"<hr>";
        s += fea_ret_text();
    }
    return s;
}

Str guild_badge_text()
{
    const guild_state_t& g = guild_st();
    // Without a membership there is no seal to show, so the badge is empty.
    if (g.alv < 0)
        return Str();
    // The tooltip is completed first, because the whole of it becomes the quoted t attribute of
    // the seal icon's tag.
    Str tip = u"<f=#9>";
    tip += mk_section_hdr(guild_txt::tx(u"s_axp").c_str());
    tip += alv_title(g.alv, 24);
    tip += u"<hr>";
    tip += axp_text();
    tip += u"</f>";
    return str_fmt(u"<ico24=%s t=\"%s\">", alv_seal_img(g.alv), tip);
}

// World quests are only listed while the generated quests have them switched on.
bool er_wqts_shown() { return gen_quest_st().wld_on != 0; }
