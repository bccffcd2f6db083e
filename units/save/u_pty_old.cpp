// The binary party file of the oldest saves.
#include "units/save/u_pty_old.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "units/party/u_pty.h"
#include "units/save/u_old_bytes.h"

namespace u_pty_old {

using u_old_bytes::reader_t;
using u_old_bytes::read_item;
// Gaps between the party block's fields.
constexpr std::size_t gap_name = 7, gap_gold = 7, gap_items = 6, gap_old = 11, gap_arena = 8;
// Arena block sizes by item layout, and where its items start.
constexpr std::size_t arena_full = 1632, arena_old = 2176, arena_items_at = 992;
// Run record places of the fields that the reading corrects.
constexpr std::size_t run_total_won_encs = 6, run_total_losts = 8, run_cont_encs = 15;

// The party's fields, in file order; false where the file ends (fields before it are set).
bool read_party(reader_t& r, pty_t& p, bool old_layout)
{
    if (!r.skip(gap_name) || !u_old_bytes::read_str(r, p.name)) return false;
    double gold = 0.0;
    if (!r.skip(gap_gold) || !r.f64(gold)) return false;
    // A purse of NaN or infinity would poison every later sum.
    if (std::isfinite(gold)) p.gold = gold;
    if (!r.skip(gap_items)) return false;
    for (itm2_t& it : p.bag)
        if (!read_item(r, old_layout, it)) return false;
    for (std::array<int32_t, 2>* pos : {&p.old_pos1, &p.old_pos2}) {
        int32_t x = 0, y = 0;
        if (!r.skip(gap_old) || !r.i32(x) || !r.i32(y)) return false;
        *pos = {x, y};
    }
    return r.skip(gap_old) && r.i32(p.old_mark);
}

// The arena block; false when the file ends inside it.
bool read_arena(reader_t& r, bool old_layout, old_arn_blk_t& blk)
{
    if (!r.skip(gap_arena)) return false;
    const uint8_t* b = r.take(old_layout ? arena_old : arena_full);
    if (!b) return false;
    reader_t in(std::span<const uint8_t>(b, old_layout ? arena_old : arena_full));
    for (int32_t& v : blk.run) in.i32(v);
    in.skip(arena_items_at - in.at());
    for (itm2_t& it : blk.items) read_item(in, old_layout, it);
    // Runs saved before the counter existed count every won encounter of a run without a loss.
    int32_t& cont = blk.run[run_cont_encs];
    if (cont == 0) cont = blk.run[run_total_losts] == 0 ? blk.run[run_total_won_encs] : 0;
    return true;
}

}  // namespace u_pty_old

old_pty_hooks_t& old_pty_hooks()
{
    static old_pty_hooks_t h;
    return h;
}

int32_t old_pty_last_fmt = 0;

old_pty_read_t pty_read_old(pty_t& p, std::span<const uint8_t> bytes, bool for_list, int32_t save_ver)
{
    u_pty_old::reader_t r(bytes);
    old_pty_read_t res;
    res.fmt = u_old_bytes::read_tag(r, "<pty_", old_pty_fmt_default);
    old_pty_last_fmt = res.fmt;
    const bool old_layout = res.fmt < old_pty_fmt_full_items;
    res.whole = u_pty_old::read_party(r, p, old_layout);
    old_arn_blk_t blk;
    const bool arena = res.whole && !for_list && u_pty_old::read_arena(r, old_layout, blk);
    if (!for_list) {
        res.whole = res.whole && arena;
        // The oldest records never held these fields: whatever the bytes say there is noise.
        if (save_ver <= 1) {
            for (itm2_t& it : p.bag) it.reset_legacy();
            for (itm2_t& it : blk.items) it.reset_legacy();
        }
        if (arena && old_pty_hooks().arena_run) old_pty_hooks().arena_run(blk);
    }
    res.at = r.at();
    return res;
}
