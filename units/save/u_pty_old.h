// The binary party file "my.pty" of the oldest saves: read only, to bring an old game over. Its
// bytes are read here; the file itself is opened by the save code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "base/str.h"
#include "items/itm2.h"

class pty_t;

// Old arena block: the arena run record and the five pre-bought items that followed the party.
struct old_arn_blk_t {
    std::array<int32_t, 19> run{};     // the run record's ints, "init_pty_lv" to "map_flags"
    std::array<itm2_t, 5> items{};     // pre-bought items
};
// Old arena hooks: where the arena run record goes (empty: it is dropped).
struct old_pty_hooks_t {
    // filled by menus/arn_save.cpp
    std::function<void(const old_arn_blk_t& blk)> arena_run;
};
// Old arena hooks: the one set.
old_pty_hooks_t& old_pty_hooks();

// Old party formats: without a tag; the first with full 128-byte item records.
inline constexpr int32_t old_pty_fmt_default = 8511;
inline constexpr int32_t old_pty_fmt_full_items = 8512;

// Old party last format: the format number of the last old binary block read, party or unit (0
// before any); the backup of arena runs looks at it.
extern int32_t old_pty_last_fmt;

// Old party result: how far the bytes went.
struct old_pty_read_t {
    int32_t fmt = old_pty_fmt_default;  // the block's format number
    bool whole = false;                 // every field was there (false: cut short, the rest kept)
    std::size_t at = 0;                 // bytes used
};

// Party read old: the party block of "my.pty" from its bytes. A short file sets the fields it
// reaches and leaves the rest as it was; a name longer than the file and a purse that is not a
// finite number are not taken. With for_list the arena block is not read nor the items cleaned.
old_pty_read_t pty_read_old(pty_t& p, std::span<const uint8_t> bytes, bool for_list, int32_t save_ver);
