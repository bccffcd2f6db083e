// Fuzz target: a character file read from arbitrary bytes over the bundled rules (loaded once, from
// a copy of the assembled program folder), then developed as the game develops a character: a
// level gained, the derived values recalculated, the attack lists built. This reaches the rules'
// arithmetic on every field that a save can carry, however far out of range it was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "base/kv_doc.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "tests/support/bundled_unit_rules.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_atks.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_lv_dev.h"
#include "units/save/u_save.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"
#include "fuzz_texts.h"
#include "unit_round.h"

namespace {

// Loads the bundled unit rules into the script context; true when the builds arrived.
bool load_rules()
{
    fuzz_open_bundled_texts();
    bundled_unit_rules_load();
    u_skls_txt_bind();
    u_atk_fin_bind();
    // Nobody answers here: every popup of the level choices (a character without build asks its
    // favoured enemy or companion) is cancelled.
    lv_choice_hooks().ask = [](const lv_ask_t& q) { return q.text_list ? -1 : 0; };
    return !u_bld_ids().empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool loaded = load_rules();
    if (!loaded)
        std::abort();
    kv_doc_t in;
    in.parse_text(str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size)));
    // The game never reads a file it refuses.
    if (!u_file_problem(in).empty())
        return 0;
    unit_t u;
    u.read(in);
    u_gain_lv(u, 0);
    u.recalc();
    for (int32_t kind : {1, 2})
        u.eqpts.atks(kind, 0);
    // What was developed is saved and read once (the reader holds each field to its range), and
    // from then on its text reads back to the same text.
    kv_doc_t saved;
    u.write(saved);
    kv_doc_t doc;
    doc.parse_text(saved.out);
    unit_t reread;
    reread.read(doc);
    if (!unit_text_stable(reread))
        std::abort();
    return 0;
}
