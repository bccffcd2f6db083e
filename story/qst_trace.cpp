// The scripted quests' trace: with OMBRATH_QST_TRACE set, each move of a quest is one line on
// standard error, without mark-up.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/str_fmt.h"
#include "base/utf.h"
#include "story/qst.h"
#include "story/qst_inner.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

bool qst_trace_on()
{
    static const bool on = std::getenv("OMBRATH_QST_TRACE") != nullptr;
    return on;
}

std::string trace_plain(const Str& line)
{
    std::string one;
    bool in_tag = false;
    for (char c : utf8_from_wcs(line.view())) {
        if (c == '<')
            in_tag = true;
        else if (c == '>' && in_tag)
            in_tag = false;
        else if (!in_tag)
            one += c == '\n' ? '|' : c;
    }
    return one;
}

void qst_trace(const Str& line)
{
    if (qst_trace_on())
        std::fprintf(stderr, "qst: %s\n", trace_plain(line).c_str());
}

namespace qst_impl {

void qst_trace_state(const qst_t& q, int32_t old_state, int32_t old_stage)
{
    if (q.state != old_state || q.stage != old_stage)
        qst_trace(str_fmt(u"state quest=%d %d->%d stage=%d act=%d", q.id, old_state, q.state, q.stage + 1, q.act));
}

// The party as the trace prints it: gold, each member's experience, the bag's stacks.
Str qst_trace_party()
{
    const plyr_pty_t& p = plyr_pty();
    Str out = str_fmt(u"gold=%d xp=", int32_t(p.gold));
    for (size_t i = 0; i < p.members.size(); ++i)
        out += str_fmt(i ? u",%d" : u"%d", p.members[i] ? p.members[i]->xp : 0);
    out += u" bag=";
    for (const itm2_t& it : p.bag)
        if (it.id)
            out += str_fmt(u"%d:%d ", it.id, it.cnt);
    return out;
}

}  // namespace qst_impl
