// Prints one battle played headless from a seed: random characters of a level under the battle AI
// against an encounter built for them on a generated battle map. Round headers, each executed
// order with its actor and result and every unit's hit points, the battle log with its rolls and
// damage, the falls and the result code. The texts and rules come from the program folder (the
// current folder when it holds "text", else the build's "game" folder beside this tool).
//
//   btl_trace SEED [LEVEL (default 5)] [SIZE (default 6)] [--mons ID,ID,...]
//
// --mons fields those monsters at the level instead of the built encounter (71 calls a beast of
// mist, 72 sings; 41 captivates).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/btl_sim.h"

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<const char*> pos;
    btl_sim_cfg_t cfg;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--mons" && i + 1 < argc) {
            for (const char* p = argv[++i]; *p != 0;) {
                char* end = nullptr;
                const long id = std::strtol(p, &end, 10);
                if (end == p) {
                    std::fprintf(stderr, "btl_trace: --mons takes monster ids separated by commas\n");
                    return 2;
                }
                cfg.mons.push_back(int32_t(id));
                p = *end == ',' ? end + 1 : end;
            }
        } else {
            pos.push_back(argv[i]);
        }
    }
    if (pos.empty()) {
        std::fprintf(stderr, "usage: btl_trace SEED [LEVEL] [SIZE] [--mons ID,ID,...]\n");
        return 2;
    }
    cfg.seed = uint32_t(std::strtoul(pos[0], nullptr, 10));
    cfg.lv = pos.size() > 1 ? std::max(1, std::atoi(pos[1])) : 5;
    cfg.n = pos.size() > 2 ? std::max(1, std::atoi(pos[2])) : 6;
    fs::path game = fs::current_path();
    if (!fs::exists(game / "text"))
        game = fs::absolute(fs::path(argv[0])).parent_path() / "game";
    btl_sim_data_t data(game);
    if (!data.ok()) {
        std::fprintf(stderr, "btl_trace: no program folder with a text folder at %s\n", game.c_str());
        return 1;
    }
    std::printf("seed %u, %d characters of level %d\n", cfg.seed, cfg.n, cfg.lv);
    btl_sim_watch_t w;
    w.event = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    w.log = [](const std::string& line) { std::printf("  | %s\n", line.c_str()); };
    const btl_sim_out_t out = btl_sim_run(cfg, w);
    if (!out.error.empty()) {
        std::fprintf(stderr, "btl_trace: %s\n", out.error.c_str());
        return 1;
    }
    std::printf("%d orders; event and log hash %016llx\n", out.orders, static_cast<unsigned long long>(out.hash));
    return 0;
}
