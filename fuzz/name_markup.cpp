// Fuzz target: any unit name (as a save would hand it over) and any item record in its saved text
// form, through the name, face, link and tooltip builders and the item line; every text they make
// is well formed for the mark-up engine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/mtxt_check.h"
#include "base/debug_out.h"
#include "base/utf.h"
#include "items/itm2.h"
#include "units/ui/u_itm_line.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace {

void must_parse(const Str& text)
{
    if (!mtxt_check(text).ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The name is the input up to the first line feed; the rest is an item's saved form.
    const size_t nl = bytes.find('\n');
    unit_t u;
    u.name = str_from_utf8_view(bytes.substr(0, nl));
    u.btl.side = size > 0 ? data[0] % 5 : 0;
    u.btl.bflags = size > 1 ? data[1] & 1u : 1u;
    u.lv = static_cast<int32_t>(size);
    u.hp = static_cast<int32_t>(size) - 7;
    u.rank = size > 2 ? data[2] % 6 : 0;
    unit_t master;
    master.name = u.name;
    master.btl.bflags = 1;
    u.btl.sum.summoner = &master;
    const uint32_t flags = size >= 4 ? (uint32_t{data[size - 1]} << 24) | (uint32_t{data[size - 2]} << 16) |
                                           (uint32_t{data[size - 3]} << 8) | data[size - 4]
                                     : 0u;
    must_parse(mk_u_name(u, flags));
    must_parse(mk_u_face(u, 32, flags, u.name, Str(), Str()));
    must_parse(mk_u_face_fl(u, flags));
    must_parse(mk_u_link_lv(u));
    must_parse(mk_u_tip_conds(&u, flags));
    must_parse(u.disp_name());
    itm2_t it;
    if (nl != std::string_view::npos) it.from_text(str_from_utf8_view(bytes.substr(nl + 1)));
    it.owner = &u;
    must_parse(mk_itm_line(it, flags, &u));
    must_parse(itm_txt_line(it, flags | il_cnt));
    must_parse(mk_itm_icon(it, 48, Str(u" la=b uh"), static_cast<int32_t>(flags), 17, 0xFFF8F8EE));
    return 0;
}
