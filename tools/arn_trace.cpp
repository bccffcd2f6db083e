// Prints arena runs kept on disk: a new run started and saved, a second run, the run list, the first
// run loaded again with its state file, and a state file of save version 30 converted.
//
//   build/arn_trace [program folder (default: build/game)]
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/path.h"
#include "base/utf.h"
#include "items/arena/arn_state.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "menus/arn_save.h"
#include "menus/roster_files.h"
#include "menus/save_tree.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "tools/trace_texts.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace arn_trace {

// Prints the files of a run folder with their sizes, relative to the program folder.
void print_folder(int32_t id)
{
    namespace fs = std::filesystem;
    const fs::path dir = utf8_from_wcs(arena_run_path(id).c_str());
    std::printf("  folder saves/arena/%s:\n", dir.filename().c_str());
    // The iterator throws when the folder is missing, so the run's folder must exist on disk by
    // the time this is called.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            std::printf("    %-24s %6ju bytes\n", fs::relative(e.path(), dir).c_str(),
                        static_cast<uintmax_t>(e.file_size()));
}

// Prints the arena state in a line or two.
void print_state(const char* title)
{
    const arn_state_t& st = arn_state();
    std::string upds, subs;
    // Each entry ends with a blank, which fits the "{ %s}" in the format below: two upgrades print
    // as "{ 1:2 4:1 }" and none as "{ }".
    for (const auto& [k, v] : st.upds)
        upds += std::to_string(k) + ":" + std::to_string(v) + " ";
    for (int32_t s : st.subs)
        subs += std::to_string(s) + " ";
    std::printf("%s: day %d, glory %d, won %d, tier %d, upgrades { %s}, one-offs { %s}\n", title, st.day,
                st.run.glory_pts, st.run.won_encs, st.run.tier, upds.c_str(), subs.c_str());
}

// Prints the player party's name and members.
void print_party()
{
    std::printf("  party \"%s\", gold %.0f:", utf8_from_wcs(plyr_pty().name.c_str()).c_str(), plyr_pty().gold);
    for (const unit_t* u : plyr_pty().members)
        std::printf(" %s (id %d)", utf8_from_wcs(u->name.c_str()).c_str(), u->id);
    std::printf("\n");
}

}  // namespace arn_trace

int main(int argc, char** argv)
{
    using namespace arn_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok())
        return 1;
    items_bind();
    load_rule_tables();
    pwrs_init();
    load_itms();
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    // Plain named characters stand in for the ready-made builds.
    pty_hooks().pre_pc = [](int32_t bld) {
        static const char* names[] = {"Brannoc", "Ysolde", "Tamsin", "Oderic", "Maelis", "Corin"};
        // The counter is static, so it carries on from one run to the next and wraps after six
        // names. If a run of three asks for one character per member, the next run starts at
        // Oderic.
        static int n = 0;
        auto u = std::make_unique<unit_t>();
        u->name = str_from_utf8(names[n++ % 6]);
        // For non-negative builds the level falls between 1 and 3: build 8 gives 1 + 2 = 3.
        u->lv = 1 + bld % 3;
        return u;
    };
    arn_save_hooks().notice = [](const Str& text, int32_t font) {
        std::printf("  notice (font %d): %s\n", font, utf8_from_wcs(text.c_str()).c_str());
    };
    game_mode = gm_arena;

    std::printf("== a new run of three (next id %d)\n", next_arena_id());
    arena_new_run(0x400, 3);
    std::printf("  run %d, last played %d\n", cur_game_id, last_arn);
    plyr_pty().name = Str(u"Red Band");
    arn_state_t& st = arn_state();
    // These are the values to look for once the run is loaded again: glory 7, won 2, upgrades 1:2
    // and 4:1, one-offs 101 and 401.
    st.run.glory_pts = 7;
    st.run.won_encs = 2;
    st.upds = {{1, 2}, {4, 1}};
    st.subs = {101, 401};
    st.pre_buys[0].set(166, 20);
    save_arena();
    print_folder(cur_game_id);
    // The id is copied because the next arena_new_run makes another run current and changes
    // cur_game_id.
    const int32_t red = cur_game_id;

    std::printf("\n== a second run of two\n");
    arena_new_run(0x400, 2);
    // The party in memory now has another name, so a "Red Band" printed after load_arena must have
    // come from the saved run.
    plyr_pty().name = Str(u"Blue Band");
    save_arena();
    std::printf("  run %d, last played %d\n", cur_game_id, last_arn);

    std::printf("\n== the run list\n");
    for (const arena_run_t& r : arena_list_runs())
        std::printf("  %d  %s\n", r.id, utf8_from_wcs(r.name.c_str()).c_str());

    std::printf("\n== loading run %d\n", red);
    load_arena(red);
    std::printf("  run %d, save version %d\n", cur_game_id, save_ver);
    print_party();
    print_state("  state");
    std::printf("\n== its arn.txt\n%s", utf8_from_wcs(arn_txt_text().c_str()).c_str());

    std::printf("\n== a version-30 run converted\n");
    namespace fs = std::filesystem;
    const fs::path old = fs::path(utf8_from_wcs(arena_run_path(10000050).c_str()));
    fs::create_directories(old);
    const char* old_text = "day=4\r\nglory_pts=3\r\n\r\n[upds]\r\n1=2,5\r\n2=1,33\r\n3=2,0\r\n4=1\r\n";
    // Binary mode writes the \r\n pairs of old_text byte for byte, even on a platform that
    // translates line ends.
    std::FILE* f = std::fopen((old / "arn.txt").c_str(), "wb");
    std::fputs(old_text, f);
    std::fclose(f);
    f = std::fopen((old / "ver.txt").c_str(), "wb");
    std::fputs("30", f);
    std::fclose(f);
    std::printf("-- as found:\n%s", old_text);
    // The version comes first: save_ver still holds what the load above left, and arn.txt is to be
    // read as version 30.
    read_ver_file(arena_run_dir(10000050));
    read_arn_txt(arena_run_dir(10000050));
    // The old text gives day 4 and glory 3 to compare with this line. Some of its [upds] entries
    // hold two numbers, such as 1=2,5, while print_state shows a single number for each key.
    print_state("-- read at version 30");
    std::printf("-- written again:\n%s", utf8_from_wcs(arn_txt_text().c_str()).c_str());
    return 0;
}
