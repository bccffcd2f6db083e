// Fuzz target: dice texts and mark-up snippets built from arbitrary text. Parsed dice always pack
// into codes that read back; a value put into an attribute stays one quoted value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/dice.h"
#include "base/snippet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    dice_plus_t p = dice_parse(text.c_str());
    dice_plus_t q;
    if (dice_plus_parse(text.c_str(), q)) {
        dice_plus_t back = dice_plus_from_code(dice_plus_code(q.count, q.sides, q.bonus));
        if (back.sides < 0 || back.sides > 999 || back.bonus < -999 || back.bonus > 999) std::abort();
    }
    dice_cl_t cl;
    if (dice_cl_parse(text.c_str(), cl)) {
        dice_cl_code_at(cl, static_cast<int32_t>(size) * 1000);
        dice_cl_text(cl);
    }
    dice_t d;
    if (dice_only_parse(text.c_str(), d)) dice_text(d);
    dice_plus_text(p);
    int32_t code = 0;
    dice_text_to_code(text.c_str(), code);
    value_code_text(code);

    // A quoted value must not end before its closing quote.
    Str quoted = mk_attr_quoted(text);
    std::u16string_view v = quoted.view();
    if (v.size() < 2) std::abort();
    if (v[0] == u'"' || v[0] == u'\'') {
        if (v.substr(1, v.size() - 2).find(v[0]) != std::u16string_view::npos) std::abort();
    } else if (v.substr(0, 2) != u"[[" || v.substr(2, v.size() - 4).find(u"]]") != std::u16string_view::npos) {
        std::abort();
    }
    mk_icon(text.c_str(), text.c_str(), 24);
    mk_to_plain(text.c_str(), 1);
    Str esc = mk_escape(text);
    if (esc.view().find(u"/*") != std::u16string_view::npos) std::abort();
    return 0;
}
