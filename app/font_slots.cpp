// The font slot table, the font files, the font cache and the mark-up font values.
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "app/font.h"
#include "app/mtxt_tags.h"
#include "app/frame_parts.h"
#include "app/res.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/path.h"

namespace {

constexpr int C = font_kind_console, R = font_kind_regular, B = font_kind_bold;

// The slot table: key name, mark-up name, file kind, point size, line spacing, size step.
constexpr font_slot_t slots[font_slot_count] = {
    {u"def", u"DEF", R, 16, 4, 7},    {u"con", u"CON", C, 14, 4, 1},    {u"r", u"n", R, 16, 4, 7},
    {u"b", u"b", B, 16, 4, 16},       {u"r1", u"n1", R, 10, 4, 4},      {u"r2", u"n2", R, 12, 4, 5},
    {u"r3", u"n3", R, 14, 4, 6},      {u"r4", u"n4", R, 16, 4, 7},      {u"r5", u"n5", R, 18, 8, 8},
    {u"r6", u"n6", R, 20, 8, 9},      {u"r7", u"n7", R, 22, 8, 10},     {u"r8", u"n8", R, 32, 8, 11},
    {u"r9", u"n9", R, 48, 8, 12},     {u"b1", u"b1", B, 10, 4, 13},     {u"b2", u"b2", B, 12, 4, 14},
    {u"b3", u"b3", B, 14, 4, 15},     {u"b4", u"b4", B, 16, 4, 16},     {u"b5", u"b5", B, 18, 8, 17},
    {u"b6", u"b6", B, 20, 8, 18},     {u"b7", u"b7", B, 22, 8, 19},     {u"b8", u"b8", B, 32, 8, 20},
    {u"b9", u"b9", B, 48, 8, 21},     {u"dmg", u"DMG", B, 20, 8, 18},   {u"ch_dmg", u"CH_DMG", B, 22, 8, 19},
};

// Largest point size taken from "fonts/fnt_cfg.ini": bigger values would render glyphs of
// hundreds of megabytes.
constexpr int max_cfg_size = 256;

// Fonts: the cache that owns them, the table of slots that refers to them, the sizes in force.
struct fonts_t {
    std::map<Str, std::unique_ptr<kx::font_t>, str_less_t> cache;  // by "%s;%d" (path, size)
    std::vector<kx::font_t*> table;                                 // by slot
    std::array<int, font_slot_count> sizes{};                       // point sizes after overrides
    bool sizes_set = false;                                         // sizes filled
    std::array<font_kind_state_t, 3> kinds;                         // per file kind, at the last init
    std::vector<bool> tried;        // by slot: its font was looked for (the others wait for their first use)
    kx::font_t* first = nullptr;    // the font of the lowest slot that opened at init: a failed slot's stand-in
};

// The one font set. Never destroyed, like the image cache: shutdown may run from a static
// object's destructor.
fonts_t& fonts()
{
    static fonts_t& f = *new fonts_t;
    return f;
}

// No font: the font object handed out when the table has nothing for a slot.
kx::font_t& no_font()
{
    static kx::font_t f;
    return f;
}

// Built-in sizes.
void default_sizes(fonts_t& f)
{
    for (int i = 0; i < font_slot_count; ++i)
        f.sizes[static_cast<size_t>(i)] = slots[i].size;
    f.sizes_set = true;
}

// Reads the size overrides of "fonts/fnt_cfg.ini" (found through the mods).
void read_size_overrides(fonts_t& f)
{
    default_sizes(f);
    Str path;
    key_map_t kv;
    if (!mods_find_file(path, Str(u"fonts/fnt_cfg.ini")) || !load_plain_kv(kv, path))
        return;
    for (int i = 0; i < font_slot_count; ++i) {
        int32_t v = 0;
        if (plain_kv_get_int(kv, slots[i].key, v) && v > 0 && v <= max_cfg_size)
            f.sizes[static_cast<size_t>(i)] = v;
    }
}

// Opens a file at a size through the font cache; none when it cannot be opened.
kx::font_t* open_cached(const Str& path, int size)
{
    fonts_t& f = fonts();
    Str key = str_fmt(u"%s;%d", path, size);
    if (auto it = f.cache.find(key); it != f.cache.end())
        return it->second.get();
    auto font = std::make_unique<kx::font_t>();
    if (path.empty() || !font->open(path, size))
        return nullptr;
    kx::font_t* raw = font.get();
    f.cache.emplace(std::move(key), std::move(font));
    return raw;
}

// Slot font: a table entry, its font opened on the slot's first use (or the stand-in, or none).
kx::font_t* slot_font(fonts_t& f, size_t i)
{
    kx::font_t*& p = f.table[i];
    if (i < f.tried.size() && !f.tried[i]) {
        f.tried[i] = true;
        const int kind = slots[i].kind;
        p = open_cached(f.kinds[static_cast<size_t>(kind)].file, f.sizes[i]);
        if (p)
            f.kinds[static_cast<size_t>(kind)].opened = true;
        else
            p = f.first ? f.first : &no_font();
    }
    return p;
}

// Slot in range: a slot number usable as an index of the slot table (slot 0 otherwise).
int slot_index(int slot) { return slot >= 0 && slot < font_slot_count ? slot : 0; }

}  // namespace

const font_slot_t& font_slot(int slot) { return slots[slot_index(slot)]; }

int font_slot_size(int slot)
{
    fonts_t& f = fonts();
    if (!f.sizes_set)
        default_sizes(f);
    return f.sizes[static_cast<size_t>(slot_index(slot))];
}

std::vector<Str> font_file_names(int kind)
{
    if (kind == font_kind_console)
        return {Str(u"fonts/c.fon")};
    const char16_t* letter = kind == font_kind_bold ? u"b" : u"r";
    const Str& lang = lang_code();
    std::vector<Str> names{str_fmt(u"fonts/%s_%s", lang, letter), str_fmt(u"fonts/%s", lang)};
    if (is_cjk_lang())
        names.push_back(str_fmt(u"fonts/cs_%s", letter));
    names.push_back(str_fmt(u"fonts/en_%s", letter));
    return names;
}

Str font_file(int kind)
{
    Str out;
    if (kind == font_kind_console) {
        mods_find_file(out, font_file_names(kind).front());
        return out;
    }
    for (const Str& name : font_file_names(kind))
        if (mods_find_res(out, name, font_exts()))
            return out;
    const char16_t* letter = kind == font_kind_bold ? u"b" : u"r";
    Str base = str_cat(exe_dir(), str_fmt(u"fonts/cs_%s", letter));
    for (const Str& ext : font_exts()) {
        Str cand = str_fmt(u"%s.%s", base, ext);
        if (file_exists(cand))
            return cand;
    }
    return Str();
}

const font_kind_state_t& font_kind_state(int kind)
{
    return fonts().kinds[static_cast<size_t>(std::clamp(kind, 0, 2))];
}

bool font_table_init()
{
    fonts_t& f = fonts();
    f.table.assign(font_slot_count, nullptr);
    f.tried.assign(font_slot_count, false);
    f.first = nullptr;
    read_size_overrides(f);
    // The paths found are not printed: a missing font is reported by the start-up data check.
    for (int kind = 0; kind < 3; ++kind)
        f.kinds[static_cast<size_t>(kind)] = {font_file(kind), false};
    // Only the first slot of each file kind opens now, which tells whether its file opens; the other
    // sizes open on their first use: the first screen draws in a few of the 24, and opening them all
    // was a tenth of the processor time to the first frame.
    std::array<bool, 3> seen{};
    for (int i = 0; i < font_slot_count; ++i) {
        const size_t kind = static_cast<size_t>(slots[i].kind);
        if (seen[kind])
            continue;
        seen[kind] = true;
        f.tried[static_cast<size_t>(i)] = true;
        kx::font_t* p = open_cached(f.kinds[kind].file, f.sizes[static_cast<size_t>(i)]);
        f.table[static_cast<size_t>(i)] = p;
        f.kinds[kind].opened = f.kinds[kind].opened || p != nullptr;
    }
    // A slot whose font did not open takes the first that did, so that slot n stays row n.
    for (kx::font_t* p : f.table)
        if (p && !f.first)
            f.first = p;
    for (int i = 0; i < font_slot_count; ++i)
        if (f.tried[static_cast<size_t>(i)] && !f.table[static_cast<size_t>(i)])
            f.table[static_cast<size_t>(i)] = f.first ? f.first : &no_font();
    return true;
}

bool font_open(const Str& path, int size)
{
    kx::font_t* font = open_cached(path, size);
    if (!font)
        return false;
    fonts().table.push_back(font);
    return true;
}

void font_slots_done()
{
    fonts_t& f = fonts();
    f.table.clear();
    f.tried.clear();
    f.first = nullptr;
    f.cache.clear();
}

int font_count() { return static_cast<int>(fonts().table.size()); }

kx::font_t* font_by_num(int slot)
{
    fonts_t& f = fonts();
    if (f.table.empty())
        return &no_font();
    slot = std::clamp(slot, 0, static_cast<int>(f.table.size()) - 1);
    kx::font_t* p = slot_font(f, static_cast<size_t>(slot));
    return p ? p : &no_font();
}

kx::font_t* font_at(int slot)
{
    fonts_t& f = fonts();
    if (slot < 0 || slot >= static_cast<int>(f.table.size()))
        return nullptr;
    kx::font_t* p = slot_font(f, static_cast<size_t>(slot));
    return p ? p : &no_font();
}

int font_height(int slot) { return font_by_num(slot)->height(); }

int font_spacing(int slot) { return slots[slot_index(slot)].spacing; }

// The counterparts and the font values follow the mark-up language's own table, so both agree.
int font_bold_of(int slot) { return mtxt_font_bold_of(slot); }

int font_normal_of(int slot) { return mtxt_font_normal_of(slot); }

int font_by_name(const Str& value, int cur) { return mtxt_font_by_name(value.view(), cur, font_count()); }

bool fonts_init() { return font_table_init(); }

void fonts_free() { font_slots_done(); }
