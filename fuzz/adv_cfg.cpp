// Fuzz target: the adventure configuration and the battle difficulty section read from arbitrary
// text (the first byte picks the world kind, the second the save version). Every value read lies
// in its range, and writing, reading and writing again gives the same text and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/game_mode.h"
#include "base/kv_doc.h"
#include "base/utf.h"
#include "rules/session.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"
#include "fuzz_texts.h"

namespace adv_cfg_fuzz {

// Aborts unless v lies in lo..hi.
void in(int32_t v, int32_t lo, int32_t hi)
{
    if (v < lo || v > hi) std::abort();
}

// Every value of the configuration and its globals in its range.
void check_adv(const adv_cfg_t& c)
{
    in(c.game_diff, 1, 4);
    in(c.pc_lv_up_spd, 1, 7);
    in(c.mat_on, 0, 1);
    in(c.wild_mob_density, 0, 200);
    in(c.wild_pc_cust_pct, 0, 100);
    in(c.wild_pc_keep_xp, 0, 1);
    in(pc_lv_max, 10, 2000);
    in(wld_sz_tp, 3, 7);
    in(qst_mob_rate, 1, 6);
    in(max_enc_minions, 0, 32);
}

// Every battle setting in its range.
void check_bd(const btl_diff_cfg_t& c)
{
    in(c.btl_diff, 0, 6);
    in(c.plyr_take_dmg, 10, 300);
    in(c.plyr_miss_bns, 0, 20);
    for (int32_t v : {c.plyr_atk_mod, c.plyr_def_mod, c.enmy_atk_mod, c.enmy_def_mod}) in(v, -20, 20);
    for (int32_t v : {c.plyr_no_ch, c.enmy_no_ch, c.elit_imm_seckill, c.solo_imm_seckill, c.mon_adv_wpns,
                      c.mon_adv_amrs, c.mon_adv_wonds})
        in(v, 0, 1);
    in(c.enmy_ai, 0, 3);
}

// The values of the configuration, globals included.
struct all_t {
    adv_cfg_t c;
    int32_t lv, sz, qst, minions;
    bool operator==(const all_t&) const = default;
};
all_t all(const adv_cfg_t& c) { return {c, pc_lv_max, wld_sz_tp, qst_mob_rate, max_enc_minions}; }

}  // namespace adv_cfg_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace adv_cfg_fuzz;
    static const bool ready = (fuzz_open_bundled_texts(), true);
    (void)ready;
    if (size < 2) return 0;
    world_kind = world_kind_t(data[0] & 1);
    const int32_t ver = data[1];
    kv_doc_t doc;
    doc.parse_text(str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2)));

    adv_cfg_reset();
    adv_cfg_t c;
    if (!adv_cfg_read(c, doc, ver)) std::abort();
    check_adv(c);
    const Str text = adv_cfg_text(c);
    const all_t first = all(c);
    adv_cfg_t back;
    if (!adv_cfg_read_text(back, text, save_ver_current)) std::abort();
    if (!(all(back) == first) || !(adv_cfg_text(back) == text)) std::abort();
    adv_cfg_t old;
    if (!adv_cfg_read_old(old, doc.top)) std::abort();
    check_adv(old);

    btl_diff_reset();
    const bool had = btl_diff_read(doc, ver);
    check_bd(btl_diff_cur());
    if (!had && btl_diff_cur().btl_diff != 4) std::abort();
    const btl_diff_cfg_t bd = btl_diff_cur();
    kv_doc_t w;
    btl_diff_write(w);
    kv_doc_t r;
    r.parse_text(w.out);
    btl_diff_apply_preset(1);
    if (!btl_diff_read(r, save_ver_current) || !(btl_diff_cur() == bd)) std::abort();
    kv_doc_t w2;
    btl_diff_write(w2);
    if (!(w2.out == w.out)) std::abort();
    return 0;
}
