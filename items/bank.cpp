// The bank state and its file.
#include "items/bank.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/str_map.h"
#include "base/atomic_file.h"
#include "base/debug_out.h"
#include "base/io.h"
#include "base/kv_doc.h"
#include "base/path.h"
#include "base/utf.h"
#include "platform/fs.h"
#include "rules/session.h"

// Built on the first call and shared by every caller after it. The store has no slots to work on
// until bank_init_defaults ties it to the items array.
bank_t& bank()
{
    static bank_t b;
    return b;
}

double bank_round(double x)
{
    // Tested before the clamp, because NaN would pass through std::clamp unchanged and an infinity
    // would turn into the largest balance.
    if (!std::isfinite(x)) return 0;
    x = std::clamp(x, -bank_gp_max, bank_gp_max);
    // For example 1.239 becomes 1.244, then 124.4, is cut to 124 and gives 1.24.
    return std::trunc((x + 0.005) * 100) / 100;
}

void bank_init_defaults()
{
    bank_t& b = bank();
    // The store is given the address of b.items, so both have to stay in the one static bank_t; a
    // copy of the bank would not have a store over its own array.
    b.store.init(b.items.data(), bank_cols, bank_rows, bank_pages, 0, bag_f_save_opened);
}

void bank_reset()
{
    bank_t& b = bank();
    b.changed = false;
    b.on = 0;
    b.auto_save_mat = 0;
    b.gp = 0;
    b.store.reset();
    // The warehouse is not the bank's: "main.txt" has filled it before the bank file is read, and
    // a new game empties it with the rest of the adventure state.
}

namespace bank_file {

// Tells the developer output about a held value of the bank file.
void note(const Str& path, const Str& what) { debug_print(str_fmt(u"%s: %s", path, what)); }

}  // namespace bank_file

bool bank_load(const Str& folder)
{
    const Str path = str_cat_wcs(folder, u"bank.txt");
    if (save_ver < 9) {
        const Str old = str_cat_wcs(folder, u"stash.txt");
        // Never over an existing "bank.txt": that file is newer than the old one.
        if (file_exists(old) && !file_exists(path))
            plat::fs_rename_noreplace(utf8_from_wcs(old.view()), utf8_from_wcs(path.view()));
    }
    // Done before the look for the file, so a folder without "bank.txt" gives a closed bank with
    // no gold instead of the bank of the game played before.
    bank_reset();
    if (!file_exists(path)) return true;
    kv_doc_t doc;
    if (!doc.load(path, fo_bytes_utf8)) {
        bank_file::note(path, Str(u"cannot be read; the bank stays empty"));
        return false;
    }
    bank_t& b = bank();
    doc.get_int("on", b.on);
    double gp = 0;
    Str gp_text;
    if (doc.get_double("gp", gp)) {
        if (!std::isfinite(gp) || std::fabs(gp) > bank_gp_max)
            bank_file::note(path, str_fmt(u"gp=%f held to %.2f", gp, bank_round(gp)));
        b.gp = bank_round(gp);
    } else if (doc.get_str("gp", gp_text)) {
        // The gold keeps the 0 that bank_reset gave it.
        bank_file::note(path, str_fmt(u"gp=%s is not a number; held to 0.00", gp_text));
    }
    doc.get_int("mov_no_ammo", b.mov_no_ammo);
    doc.get_int("tp_op_page", b.tp_op_page);
    doc.get_int("mov_to_post", b.mov_to_post);
    doc.get_int("auto_save_mat", b.auto_save_mat);
    std::vector<Str> notes;
    b.store.read(doc, &notes);
    for (const Str& n : notes) bank_file::note(path, n);
    // Has to follow bank_reset, which clears the flag. The next bank_save then writes the file in
    // the current form even if the player never touches the bank.
    if (save_ver < save_ver_current) b.changed = true;
    return true;
}

Str bank_text()
{
    const bank_t& b = bank();
    kv_doc_t doc;
    doc.put_int("on", b.on);
    doc.put_str("gp", double_text(b.gp));
    doc.put_int("mov_no_ammo", b.mov_no_ammo);
    doc.put_int("tp_op_page", b.tp_op_page);
    doc.put_int("mov_to_post", b.mov_to_post);
    doc.put_int("auto_save_mat", b.auto_save_mat);
    b.store.write(doc);
    return doc.out;
}

bool bank_save(const Str& folder)
{
    bank_t& b = bank();
    // Nothing to write counts as success.
    if (!b.changed) return true;
    kv_doc_t doc;
    doc.out = bank_text();
    const Str path = str_cat_wcs(folder, u"bank.txt");
    if (doc.save(path, fe_utf8)) {
        // Unchanged only once the save holds the file: after a failed one the next writes it again.
        file_set_after(folder, [] { bank().changed = false; });
        return true;
    }
    debug_print(str_fmt(u"%s could not be written; the older file stays", path));
    return false;
}

void bank_set_open(int32_t on)
{
    bank().on = on;
    bank().changed = true;
}

int32_t bank_slots() { return static_cast<int32_t>(bank().store.used_slots().size()); }

int32_t bank_free_slots() { return bank().store.free_places(); }

void bank_gp_change(double x)
{
    // A negative x takes gold out. The sum is held only to the limits of bank_round, not to 0, so
    // a caller that must not overdraw compares with the balance first.
    bank_t& b = bank();
    b.gp = bank_round(b.gp + x);
    b.changed = true;
}

double bank_interest_step(int32_t day)
{
    bank_t& b = bank();
    // Nothing records that a day was paid: a second call on the same day pays again. Day 0 counts
    // as a multiple too.
    if (day % bank_month_days != 0 || !(b.gp > 0)) return 0;
    const double interest = b.gp * 0.01;
    b.gp = bank_round(b.gp + interest);
    b.changed = true;
    // The exact interest, not the rounded step of the balance: 123.45 gold returns 1.2345 while
    // the balance becomes 124.68.
    return interest;
}

// The cast makes the whole product a double, so a large n cannot overflow an integer. Page 3 costs
// 18000.
double bank_page_price(int32_t n) { return static_cast<double>(n) * n * 2000; }

int32_t bank_page_glory(int32_t n) { return n * 2; }

int32_t bank_page_rep(int32_t n) { return n * 5; }

void bank_add_page()
{
    bank_t& b = bank();
    // With all pages open the count stays, though the bank is still marked changed. The price is
    // not taken here.
    if (b.store.opened < b.store.pages) ++b.store.opened;
    b.changed = true;
}
