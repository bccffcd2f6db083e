// Class mark-up of the character screens.
#include "rules/cls_fmt.h"

Str cls_line_text(int32_t lv, int32_t cls, const Str& name)
{
    return str_fmt(u"<ico=ico/lv><b>%d</b>\t<ico=clss/cls_%d>%s", lv, cls, name);
}

Str cls_lv_link_text(int32_t cls, int32_t lv)
{
    // The arguments must follow the order of the placeholders: the class twice, the level, then
    // the class again. Class 5 at level 3 links to "#cls_5_inb" and shows 3.
    return str_fmt(u"<t=#cls_%d_inb tk=cls_%d tw=-800 c=y>%d<ico=clss/cls_%d></t>/", cls, cls, lv, cls);
}

Str cls_link_text(int32_t cls, const Str& name)
{
    return str_fmt(u"<t=#cls_%d_inb tk=cls_%d tw=-800><ico=clss/cls_%d>%s</t>", cls, cls, cls, name);
}

Str cls_icon_text(int32_t cls) { return str_fmt(u"<ico=clss/cls_%d>", cls); }
