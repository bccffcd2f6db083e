// Mark-up text: laying out a long help page (about 20 KB of mark-up) and a one-line tooltip, and
// drawing a laid-out page again from its runs, with round-number metrics (no font files).
#include <benchmark/benchmark.h>

#include "app/mtxt_metrics.h"
#include "app/mtxt_paint.h"
#include "app/mtxt_text.h"

namespace {

// Bench metrics: fixed glyph widths per character class, heights by slot.
class bench_metrics_t final : public mtxt_metrics_t {
public:
    int32_t font_count() override { return 24; }
    // Heights run 12, 14, 16, 18, 20, 22 and start again at slot 6, so the 24 slots share six
    // sizes.
    int32_t font_height(int32_t slot) override { return 12 + slot % 6 * 2; }
    // The font slot is ignored. With no kerning a word's width is the plain sum of its advances:
    // "mil" takes 8 + 4 + 4 = 16.
    int32_t glyph_advance(int32_t, char16_t c) override { return c == u'i' || c == u'l' ? 4 : c < 0x80 ? 8 : 14; }
    int32_t kerning(int32_t, char16_t, char16_t) override { return 0; }
    // Every name resolves to the same image, and every icon to another, so mark-up that names
    // pictures needs no files.
    int32_t image(std::u16string_view) override { return 1; }
    int32_t icon(std::u16string_view, int32_t) override { return 2; }
    sz_t image_size(int32_t) override { return {64, 48}; }
};

// Painter that only counts.
class count_painter_t final : public mtxt_painter_t {
public:
    void fill_rect(const rect_t&, uint32_t) override { ++n; }
    void draw_rect(const rect_t&, uint32_t) override { ++n; }
    void draw_line(int32_t, int32_t, int32_t, int32_t, uint32_t) override { ++n; }
    void draw_glyph(int32_t, char16_t, const rect_t&, uint32_t) override { ++n; }
    void draw_glyph_at(int32_t, char16_t, pt_t, uint32_t) override { ++n; }
    void draw_image(int32_t, const rect_t&, uint32_t, uint32_t) override { ++n; }
    void draw_image_keep_mid(int32_t, const rect_t&, int32_t) override { ++n; }
    void draw_image_9slice(int32_t, const rect_t&, int32_t) override { ++n; }
    // Reports each point as visible, so this test never gives the drawing code a reason to skip a
    // call.
    bool clip_contains(pt_t) override { return true; }
    int64_t n = 0;  // calls
};

// A help page of about 20 KB: headings, paragraphs with links, hot spots, icons, tabbed tables.
Str help_page()
{
    Str s;
    // The length is tested only between chapters, so the page ends on a whole chapter and runs
    // somewhat past 20,480 characters. At two bytes each that is a little over 40,960 bytes.
    for (int i = 0; s.len() < 20 * 1024; ++i) {
        s.append_fmt(u"<h2>Chapter %d: the rules of the road</h2>\n", i);
        s.append(u"<ico32=ico/book la=c> Travellers who cross the <c=y>northern marches</c> meet "
                 u"<t=$s_wolf_td>wolves</t>, <t=#cond_3>bad weather</t> and the occasional "
                 u"<url=hlp:bandits>band of outlaws</url>. Keep a <b>torch</b> lit and your "
                 u"<c=fc_g>supplies</c> dry; see <url=https://example.org/guide>the guide</url>.\n");
        s.append(u"<p><i>Distance</i>\t<r=80>12 mi</r>\t<c=a>two days</c>\n"
                 u"<i>Danger</i>\t<r=80>high</r>\t<c=r>beware</c></p>\n");
        s.append(u"<s t=tip_md:no_hot><t=k1><ico16=ico/gold> 1,250</t> <t=k2><ico16=ico/xp> 300</t></s>\n"
                 u"<hr>\n/* an author's note */<m>centred closing line of the section</m>\n");
    }
    return s;
}

void BM_mtxt_layout_help_page(benchmark::State& state)
{
    bench_metrics_t met;
    // The metrics are installed globally by address, so they have to be taken out again before
    // this local object goes away at the end of the function.
    mtxt_set_metrics(&met);
    const Str page = help_page();
    mtxt_t obj;
    for (auto _ : state) {
        // The same object is laid out anew each time; the width is bounded at 800 and the height
        // is left open, so the whole page is laid out.
        obj.set_text(page, {800, mtxt_unlimited}, 0, nullptr, 3);
        benchmark::DoNotOptimize(obj.layout.runs.data());
    }
    state.counters["bytes"] = double(page.len() * 2);
    state.counters["runs"] = double(obj.layout.runs.size());
    // Takes the total over the run, not one page: 100 iterations over 40,960 bytes would give
    // 4,096,000. The library divides by the elapsed time itself.
    state.SetBytesProcessed(int64_t(state.iterations()) * page.len() * 2);
    mtxt_set_metrics(nullptr);
}
BENCHMARK(BM_mtxt_layout_help_page)->Unit(benchmark::kMicrosecond);

void BM_mtxt_layout_tooltip(benchmark::State& state)
{
    bench_metrics_t met;
    mtxt_set_metrics(&met);
    const Str tip(u"<ico24=ico/gold> <c=y>1,234</c> gold <c=a>(sell: 617)</c>");
    mtxt_t obj;
    for (auto _ : state) {
        obj.set_text(tip, {320, mtxt_unlimited}, 0, nullptr, 3);
        benchmark::DoNotOptimize(obj.layout.runs.data());
    }
    mtxt_set_metrics(nullptr);
}
BENCHMARK(BM_mtxt_layout_tooltip)->Unit(benchmark::kMicrosecond);

void BM_mtxt_redraw_help_page(benchmark::State& state)
{
    bench_metrics_t met;
    mtxt_set_metrics(&met);
    mtxt_t obj;
    // Laid out once before the loop, so only drawing from the finished runs is timed.
    obj.set_text(help_page(), {800, mtxt_unlimited}, 0, nullptr, 3);
    count_painter_t p;
    mtxt_frame_t f;
    f.mouse = {100, 100};
    for (auto _ : state)
        obj.draw_with(0, 0, p, met, &f);
    // The painter's count is never cleared between draws, so it is divided by the iterations:
    // 5,000 calls over 10 draws report 500.
    state.counters["calls_per_draw"] = double(p.n) / double(state.iterations());
    mtxt_set_metrics(nullptr);
}
BENCHMARK(BM_mtxt_redraw_help_page)->Unit(benchmark::kMicrosecond);

} // namespace
