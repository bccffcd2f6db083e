// Byte images of the oldest binary files, written field by field the way the old program laid them
// out: the party file and the character block, in both item layouts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An image of a file, written field by field.
struct old_bytes_t {
    std::vector<uint8_t> b;

    old_bytes_t& raw(std::string_view s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    old_bytes_t& zeros(size_t n)
    {
        b.insert(b.end(), n, 0xAB);  // gaps hold noise in real files
        return *this;
    }
    old_bytes_t& i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    old_bytes_t& f64(double d)
    {
        uint64_t u = 0;
        std::memcpy(&u, &d, sizeof u);
        for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    old_bytes_t& str(std::u16string_view s)
    {
        i32(static_cast<int32_t>(s.size()));
        for (char16_t c : s) b.push_back(static_cast<uint8_t>(c)), b.push_back(static_cast<uint8_t>(c >> 8));
        return *this;
    }
    // An item record: the 32 words of the full layout or the 8 of the old one.
    old_bytes_t& item(bool full, int32_t id, int32_t enh, int32_t mat, int32_t ie0, uint32_t flags, int32_t cnt)
    {
        if (!full) return i32(id).i32(enh).i32(ie0).i32(0).i32(0).i32(0).i32(static_cast<int32_t>(flags)).i32(cnt);
        i32(id).i32(enh).i32(static_cast<int32_t>(flags)).i32(mat).i32(0).i32(77).i32(0).i32(0).i32(0).i32(0);
        for (int i = 0; i < 6; ++i) i32(5);  // the reserved words
        i32(ie0).i32(0).i32(0).i32(0);
        for (int i = 0; i < 9; ++i) i32(6);
        return i32(0x1234).i32(250).i32(cnt);  // a pointer word, the price, the count
    }
    // A gap that only blocks above format 8410 have.
    old_bytes_t& gap(bool gaps, size_t n) { return gaps ? zeros(n) : *this; }
};

// A whole party file: the tag (none when empty), a name, gold, slot 0 and 199 empty slots, the
// legacy fields, and the arena block with its run record and first pre-bought item.
inline old_bytes_t party_image(const char* tag, bool full, std::u16string_view name, double gold)
{
    old_bytes_t m;
    if (*tag) m.raw(tag).raw(std::string_view("\0", 1));
    m.zeros(7).str(name).zeros(7).f64(gold).zeros(6);
    m.item(full, 9110, 2, 5, 31, 0x10, 3);
    for (int i = 1; i < 200; ++i) m.item(full, 0, 0, 0, 0, 0, 0);
    m.zeros(11).i32(3).i32(4).zeros(11).i32(5).i32(6).zeros(11).i32(7);
    m.zeros(8);
    const size_t at = m.b.size();
    for (int32_t v = 1; v <= 19; ++v) m.i32(v == 16 ? 0 : (v == 9 ? 0 : v * 10));  // cont_encs 0, no losses
    m.zeros(992 - 76);
    m.item(full, 9124, 0, 8, 0, 0, 2);
    m.zeros((full ? 1632 : 2176) - (m.b.size() - at));
    return m;
}

// What a character block holds; the bytes are laid out by the format.
struct old_unit_t {
    int32_t fmt = 0;  // 0: no tag (format 8410)
    std::u16string name = u"Aldra", img = u"spr_ftr", face = u"face_07";
    int32_t kind = 2, rank = 3, bld = -2, race = 4, cls = 5, lv = 3;
    int32_t abis[6] = {15, 14, 13, 12, 11, 10};
    int32_t abis4[6] = {1, 0, 0, 0, 0, 0};
    int32_t hp = 21, xp = 3500;
    std::vector<int32_t> pwrs;
    int32_t wpn_set = 2;     // the equipment part's weapon set word
    std::pair<int32_t, int32_t> main_hand{9110, 2};  // slot 0: template and enhancement
    std::pair<int32_t, int32_t> bk0{9111, 6};        // backup place 0
    bool bar_tagged = true;
    std::vector<std::pair<int32_t, int32_t>> bar;  // entries from 0
    int8_t page = 2;
};

// The block of a character in the layout of its format.
inline old_bytes_t unit_image(const old_unit_t& u)
{
    const int32_t fmt = u.fmt == 0 ? 8410 : u.fmt;
    const bool gaps = fmt > 8410, full = fmt >= 8512;
    old_bytes_t m;
    if (u.fmt != 0) m.raw("<unit_" + std::to_string(u.fmt) + ">").raw(std::string_view("\0", 1));
    m.gap(gaps, 7).str(u.name).gap(gaps, 6).str(u.img).gap(gaps, 7).str(u.face).gap(gaps, 7);
    for (int32_t v : {u.kind, u.rank, u.bld, u.race, u.cls, u.lv}) m.i32(v);
    for (int32_t v : u.abis) m.i32(v);
    for (int32_t v : u.abis4) m.i32(v);
    m.i32(999).i32(999);                       // hit points and experience inside the block
    for (int i = 0; i < 15; ++i) m.i32(4242);  // the derived values that followed
    m.gap(gaps, 6).i32(u.hp).i32(u.xp);
    m.gap(gaps, 7).i32(static_cast<int32_t>(u.pwrs.size()));
    for (int32_t id : u.pwrs) m.i32(id);
    m.gap(gaps, 8);
    m.i32(0x0040A000).i32(0x0040B000).i32(u.wpn_set).i32(0);  // the part's pointers, the set, a word
    m.item(full, u.main_hand.first, u.main_hand.second, 4, 0, 0, 1);
    for (int i = 1; i < 17; ++i) m.item(full, 0, 0, 0, 0, 0, 0);
    m.item(full, u.bk0.first, u.bk0.second, 4, 0, 0, 1);
    for (int i = 1; i < 6; ++i) m.item(full, 0, 0, 0, 0, 0, 0);
    m.i32(0);
    const size_t ents = u.bar_tagged ? 80 : 20;
    if (u.bar_tagged) m.raw(std::string_view("<act_bar>\0", 10));
    for (size_t i = 0; i < ents; ++i) {
        const auto e = i < u.bar.size() ? u.bar[i] : std::pair<int32_t, int32_t>{0, 0};
        m.i32(e.first).i32(e.second);
    }
    if (u.bar_tagged) {
        m.zeros(14);
        m.b.push_back(static_cast<uint8_t>(u.page));
        m.zeros(31);
    } else {
        m.zeros(4);
    }
    return m;
}
