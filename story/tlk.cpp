#include "story/tlk.h"

#include <algorithm>
#include <climits>
#include <string>

#include <lua.hpp>

#include "app/mtxt_text.h"
#include "app/tex.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "gui/dlg.h"
#include "story/story_lua.h"
#include "units/make/u_pics.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// Layout width and font of the talk's text, for the height above the rule.
constexpr int32_t tlk_text_w = 984;
constexpr int32_t tlk_font = 18;

// The script state the story script last ran in (0: not run).
uint32_t story_ran_gen = 0;

const tlk_line_t& tlk_line_of(int32_t n)
{
    static const tlk_line_t none;
    const auto& lines = tlk_state().lines;
    const auto it = lines.find(n);
    return it == lines.end() ? none : it->second;
}

bool tlk_has_line(int32_t n) { return tlk_state().lines.count(n) != 0; }

// Narration: what lies outside the language's quotation marks takes the narration colour; speech
// between them stays as written.
Str tlk_narr(const Str& s)
{
    Str out;
    bool speech = false, open = false;
    for (const char16_t c : s.view()) {
        const bool mark = speech ? c == pm_dqm_e : c == pm_dqm_b;
        if (!speech && !mark && !open) {
            out.append(u"<c=twc>");
            open = true;
        }
        if ((mark || speech) && open) {
            out.append(u"</c>");
            open = false;
        }
        out.append_n(c, 1);
        if (mark) speech = !speech;
    }
    if (open) out.append(u"</c>");
    return out;
}

// Portrait of a unit in the talk's form.
Str tlk_face(const unit_t& u)
{
    return str_fmt(u"<img='%s' bdr=ico/u_face_bdr_72 sz=72>", u_face_path(u));
}

// Quit or noname: a number other than 0, or true.
bool tlk_flag_field(sc_t& sc, const char* name)
{
    lua_getfield(sc.L, -1, name);
    const bool on = lua_isboolean(sc.L, -1) ? lua_toboolean(sc.L, -1) != 0
                    : lua_isnumber(sc.L, -1) ? lua_tonumber(sc.L, -1) != 0
                                             : false;
    lua_pop(sc.L, 1);
    return on;
}

StrA tlk_key_field(sc_t& sc, const char* name)
{
    Str s;
    if (!sc.get_str_field(name, s)) return StrA();
    return StrA(utf8_from_wcs(s.view()));
}

// Pushes tlks[key] when it is a table (true); else pushes nothing. Raw reads: a hostile metatable
// cannot raise here.
bool tlk_push_talk(sc_t& sc, std::string_view key)
{
    lua_State* L = sc.L;
    if (!L) return false;
    lua_getglobal(L, "tlks");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

// A field of talk line n (the table on top) whose type its reader cannot use: one line naming where
// it stands. The line is still read: what is of the right type shows.
void tlk_check_field(sc_t& sc, std::string_view key, int32_t n, const char* name, bool number)
{
    // The line's texts read a number as its digits.
    const int tp = story_bad_field(sc.L, name, number, true);
    if (tp == LUA_TNONE) return;
    const std::string k(key), line = std::to_string(n);
    story_field_error("talk", k, "line " + line + " " + name, story_where("tlks", k, {line, name}),
                      number ? "a number" : "a string", tp);
}

tlk_line_t tlk_read_line(sc_t& sc, const tlk_line_t& defaults, std::string_view key, int32_t n)
{
    for (const char* f : {"q", "a", "u"}) tlk_check_field(sc, key, n, f, false);
    for (const char* f : {"lv", "up"}) tlk_check_field(sc, key, n, f, true);
    tlk_line_t l;
    // Through the context reader: the "ct" mapping, and {u=key} and {s=id} fixed into the line.
    get_str_field_ctx("q", l.q);
    get_str_field_ctx("a", l.a);
    int v = 0;
    if (sc.get_int_field("lv", v)) l.lv = v;
    if (sc.get_int_field("up", v)) l.up = v;
    if (tlk_flag_field(sc, "quit")) l.flags |= tlk_f_quit;
    if (tlk_flag_field(sc, "noname")) l.flags |= tlk_f_noname;
    l.u = tlk_key_field(sc, "u");
    if (l.u.empty()) l.u = defaults.u;
    return l;
}

// One answer of the list: its link, visited colour, number, question and the end mark.
void tlk_add_answer(Str& s, int32_t d, int32_t num)
{
    const tlk_line_t& l = tlk_line_of(d);
    const bool quits = (l.flags & tlk_f_quit) != 0;
    const bool seen = tlk_state().visited.count(d) != 0;
    s.append_fmt(u"<t id=8 udn=%d udp=%d>", quits && l.a.empty() ? tlk_end_link : d, num);
    if (seen) s.append(u"<c=ta>");
    s.append_fmt(u"%d. %s", num, tlk_narr(l.q));
    if (quits) s.append_fmt(u" <c=twc>%s</c>", text_name(u"end_talk"));
    if (seen) s.append(u"</c>");
    s.append(u"</t>\n");
}

}  // namespace

tlk_state_t& tlk_state()
{
    static tlk_state_t st;
    return st;
}

void story_script_load()
{
    sc_t& sc = script_context();
    if (!sc.L || story_ran_gen == script_state_gen) return;
    story_ran_gen = script_state_gen;
    const std::string path = story_script_path;
    std::string src;
    lua_State* L = sc.L;
    if (!lua_read_file(L, path.c_str(), src) || lua_load_source(L, src, ("@" + path).c_str(), true) != 0) {
        const char* msg = lua_tostring(L, -1);
        debug_print_utf8(std::string("story script: ") + (msg ? msg : path));
        lua_pop(L, 1);
        return;
    }
    story_pcall(0, 0, "story", "script", path.c_str());
}

void story_script_reset() { story_ran_gen = 0; }

bool tlk_read(std::string_view key)
{
    tlk_state_t& st = tlk_state();
    st = tlk_state_t();
    st.key = StrA(key);
    sc_t& sc = script_context();
    if (!tlk_push_talk(sc, key)) return false;
    tlk_line_t header;
    lua_rawgeti(sc.L, -1, 0);
    if (lua_istable(sc.L, -1)) {
        header.u = tlk_key_field(sc, "u");
        sc.get_str_field("ilu", st.ilu);
    }
    lua_pop(sc.L, 1);
    st.speaker = header.u;
    if (!st.ilu.empty()) st.ilu = str_cat(Str(u"ilus/"), st.ilu);
    else if (image_exists(str_cat(Str(u"ilus/"), Str(wide_from_utf8(key))))) st.ilu = str_cat(Str(u"ilus/"), Str(wide_from_utf8(key)));
    sc.for_each_key([&](int k) {
        if (k < 1) return true;  // the header, and keys that are no line number
        if (!lua_istable(sc.L, -1)) {
            debug_print_utf8("talk " + std::string(key) + ": line " + std::to_string(k) + " is not a table");
            return true;
        }
        st.lines[k] = tlk_read_line(sc, header, key, k);
        return true;
    });
    lua_pop(sc.L, 1);
    return true;
}

int32_t tlk_climb(int32_t m, int32_t k)
{
    const int32_t lv = tlk_line_of(m).lv;
    if (lv <= 0) return 1;
    const auto& lines = tlk_state().lines;
    for (auto it = std::make_reverse_iterator(lines.lower_bound(m)); it != lines.rend(); ++it) {
        if (it->first < 2) break;
        if (int64_t(it->second.lv) + k <= lv) return it->first;
    }
    return 0;
}

std::vector<int32_t> tlk_answers(int32_t g)
{
    std::vector<int32_t> out;
    const auto& lines = tlk_state().lines;
    if (g == 1) {
        for (auto it = lines.lower_bound(2); it != lines.end(); ++it)
            if (it->second.lv == 0) out.push_back(it->first);
        return out;
    }
    if (g < 2 || !tlk_has_line(g)) return out;
    const int32_t lv = tlk_line_of(g).lv;
    // A line back at the group's level or above closes the group (a sibling's children are not ours).
    for (auto it = lines.upper_bound(g); it != lines.end() && it->second.lv > lv; ++it)
        if (int64_t(it->second.lv) == int64_t(lv) + 1) out.push_back(it->first);
    return out;
}

Str tlk_line_text(int32_t n)
{
    tlk_state_t& st = tlk_state();
    st.visited.insert(n);
    const tlk_line_t& l = tlk_line_of(n);
    Str s;
    if (!l.u.empty()) s.append(tlk_face(u_by_key(l.u.c_str())));
    s.append(u"<min_x=88>");
    if (!l.u.empty() && !(l.flags & tlk_f_noname))
        s.append_fmt(u"<c=fc_bb>%s</c>%s", u_by_key(l.u.c_str()).disp_name(), Str(u": "));
    s.append(tlk_narr(l.a));
    s.append(u"\n");

    const sz_t sz = measure_markup(s, tlk_font, 0, tlk_text_w, INT_MAX / 2);
    const int32_t y = std::max(sz.h + 16, 120);
    s.append_fmt(u"<y=%d><min_x=0><hr2><y=%d>", y, y + 16);

    if (!plyr_pty().members.empty() && plyr_pty().members[0]) s.append(tlk_face(*plyr_pty().members[0]));
    s.append(u"<min_x=88>");

    std::vector<int32_t> answers;
    if (!(l.flags & tlk_f_quit)) {
        int32_t g = 0;
        if (tlk_has_line(n + 1) && int64_t(tlk_line_of(n + 1).lv) == int64_t(l.lv) + 1)
            g = l.up != 0 ? tlk_climb(n, l.up) : n;
        else if (l.lv < 1)
            g = 1;
        else {
            g = tlk_climb(n, 1);
            if (l.up != 0) g = tlk_climb(g, l.up);
        }
        answers = tlk_answers(g);
    }
    // No answer to give (the end of the talk, or a group climbed past the top): only the way out.
    if (answers.empty())
        s.append_fmt(u"<t id=8 udn=%d udp=1>1. %s</t>\n", tlk_end_link, text_name(u"end_talk"));
    for (size_t i = 0; i < answers.size(); ++i) tlk_add_answer(s, answers[i], static_cast<int32_t>(i + 1));
    if (s.view().ends_with(u"\n")) s = Str(s.view().substr(0, s.view().size() - 1));
    return s;
}
