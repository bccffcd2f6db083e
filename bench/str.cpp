// Str hot paths: formatting, appending and the UTF-8 conversions both ways.
#include <benchmark/benchmark.h>

#include <string>

#include "base/str.h"
#include "base/utf.h"

namespace {

void BM_FmtInts(benchmark::State& st) {
    for (auto _ : st) {
        Str s = str_fmt(u"%d/%d hp, %+d", 123, 456, -7);
        benchmark::DoNotOptimize(s.buf);
    }
}
BENCHMARK(BM_FmtInts);

void BM_FmtMixed(benchmark::State& st) {
    const Str name(u"Longsword of the North");
    for (auto _ : st) {
        // The numbered arguments spell out dice and weight: 2, 6, 3 and 4.5 give "2d6+3 (4.5 kg)"
        // after the coloured name. The d between the numbers is literal text.
        Str s = str_fmt(u"<c=y>%s</c> %2$dd%3$d%4$+d (%5$.1f kg)", name, 2, 6, 3, 4.5);
        benchmark::DoNotOptimize(s.buf);
    }
}
BENCHMARK(BM_FmtMixed);

void BM_FmtReuse(benchmark::State& st) {
    // Declared outside the loop so that set_fmt works on the same string each time, unlike the two
    // benchmarks above, which build a new one.
    Str s;
    int i = 0;
    for (auto _ : st) {
        s.set_fmt(u"%s=%d\n", u"key", ++i);
        benchmark::DoNotOptimize(s.buf);
    }
}
BENCHMARK(BM_FmtReuse);

// Appending n short pieces: exact growth while short, then by half the capacity.
void BM_AppendPieces(benchmark::State& st) {
    const auto n = static_cast<int>(st.range(0));
    for (auto _ : st) {
        Str s;
        for (int i = 0; i < n; ++i) s.append(u"piece,");
        benchmark::DoNotOptimize(s.buf);
    }
    // Counts appends, so the rates for 16 and 256 pieces can be compared directly.
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_AppendPieces)->Arg(16)->Arg(256);

// Joining 100,000 numbers with commas, one append each: linear in the text built.
void BM_Join100k(benchmark::State& st) {
    for (auto _ : st) {
        Str s;
        for (int i = 0; i < 100000; ++i) s.append_fmt(u"%d,", i);
        benchmark::DoNotOptimize(s.buf);
    }
}
BENCHMARK(BM_Join100k)->Unit(benchmark::kMillisecond);

void BM_AppendReserved(benchmark::State& st) {
    const auto n = static_cast<int>(st.range(0));
    for (auto _ : st) {
        Str s;
        // Each piece is six characters, so 256 pieces reserve 1,537. The loop then matches
        // BM_AppendPieces at 256 apart from the growth.
        s.reserve(n * 6 + 1);
        for (int i = 0; i < n; ++i) s.append(u"piece,");
        benchmark::DoNotOptimize(s.buf);
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_AppendReserved)->Arg(256);

// Appends whole 47-byte pieces until at least n bytes are there, so no multi-byte sequence is cut:
// 64 gives 94 bytes and 4096 gives 4,136. Each piece mixes characters of one to four bytes.
std::string sample_utf8(size_t n) {
    std::string s;
    while (s.size() < n) s += "The party rests at the inn. K\xc3\xb6nig \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80 ";
    return s;
}

void BM_Utf8ToStr(benchmark::State& st) {
    const std::string text = sample_utf8(static_cast<size_t>(st.range(0)));
    for (auto _ : st) {
        Str s = str_from_utf8(text.c_str());
        benchmark::DoNotOptimize(s.buf);
    }
    // Uses the real text size, since the sample runs past the requested one.
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * text.size()));
}
BENCHMARK(BM_Utf8ToStr)->Arg(64)->Arg(4096);

void BM_StrToUtf8(benchmark::State& st) {
    // The sample is converted once before the loop, so only the way back to UTF-8 is timed.
    const Str text = str_from_utf8(sample_utf8(static_cast<size_t>(st.range(0))).c_str());
    for (auto _ : st) {
        StrA a = stra_utf8(text.buf);
        benchmark::DoNotOptimize(a.buf);
    }
    // Counts the UTF-16 input at two bytes a unit, not the UTF-8 output, so this rate has a
    // different base from the one in BM_Utf8ToStr.
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * text.len() * 2);
}
BENCHMARK(BM_StrToUtf8)->Arg(64)->Arg(4096);

}  // namespace
