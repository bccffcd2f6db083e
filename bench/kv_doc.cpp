// Parsing and composing a key/value document of about 1 MB, the size of a large save.
#include <benchmark/benchmark.h>

#include <string>

#include "base/kv_doc.h"

namespace {

// compose_save: a document shaped like a save file (numbers, lists, points, maps, texts, sections).
kv_doc_t& compose_save(kv_doc_t& d) {
    d.out = Str();
    d.put_comment("id pt states act sub_act");
    for (int s = 0; d.out.len() < 1024 * 1024; ++s) {
        std::string sec = "unit_" + std::to_string(s);
        d.put_section(sec.c_str());
        d.put_int("id", s);
        d.put_str("name", Str(u"Aldric the Bold"));
        Str list;
        int_vec_append_list({s, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233}, list);
        d.put_text("pwrs", list);
        d.put_text("path", pt_vec_to_str({{s, 1}, {2, s}, {3, 4}, {5, 6}}));
        d.put_text("skls", int_map_to_str({{1, s}, {2, 4}, {3, 9}, {4, 16}}));
        d.put_i64("xp", 1234567890123LL + s);
        d.put_str("note", Str(u"a=b value that needs its escape"));
    }
    return d;
}

void BM_kv_compose(benchmark::State& state) {
    kv_doc_t d;
    for (auto _ : state) {
        compose_save(d);
        benchmark::DoNotOptimize(d.out.buf);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * d.out.len());
}
BENCHMARK(BM_kv_compose)->Unit(benchmark::kMillisecond);

void BM_kv_parse(benchmark::State& state) {
    kv_doc_t src;
    compose_save(src);
    kv_doc_t d;
    for (auto _ : state) {
        d.parse_text(src.out);
        benchmark::DoNotOptimize(d.sections.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * src.out.len());
}
BENCHMARK(BM_kv_parse)->Unit(benchmark::kMillisecond);

}  // namespace
