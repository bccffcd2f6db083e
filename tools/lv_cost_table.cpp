// Prints the level-cost curves as a table: the band curve for two rule constants, both level costs
// outside and inside the arena, and the party costs of a party of four at the level.
//
//   build/lv_cost_table
#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/game_mode.h"
#include "rules/lv_cost.h"
#include "rules/session.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// Party members of the table's party.
constexpr int32_t members = 4;
// Band constant of the party band cost column (the jobs' constant).
constexpr int32_t pty_k = 30;

// Sets every member of the player party to a level.
void party_at(int32_t lv)
{
    for (unit_t* u : plyr_pty().members) u->lv = lv;
}

// One row of the table at a level.
void row(int32_t lv)
{
    party_at(lv);
    game_mode = gm_adv;
    const int32_t b5 = band_cost(lv, 5), b10 = band_cost(lv, 10), c = level_cost(lv), c2 = level_cost2(lv);
    const int32_t pc = pty_level_cost(), pb = pty_band_cost(pty_k);
    game_mode = gm_arena;
    const int32_t ca = level_cost(lv), c2a = level_cost2(lv), pca = pty_level_cost();
    std::printf("%10d | %10d %10d | %10d %10d | %10d %10d | %10d %10d | %10d\n", lv, b5, b10, c, ca, c2, c2a, pc, pca,
                pb);
}

}  // namespace

int main()
{
    for (int32_t i = 0; i < members; ++i) plyr_pty().add_owned(std::make_unique<unit_t>());
    std::printf("Level-cost curves (arena: game mode 1; party: %d members at the level, party level at least 1)\n\n",
                members);
    std::printf("%10s | %10s %10s | %10s %10s | %10s %10s | %10s %10s | %10s\n", "level", "band k=5", "band k=10",
                "level_cost", "arena", "level_cost2", "arena", "pty_lv_cost", "arena", "pty_band30");
    for (int32_t lv = 0; lv <= 25; ++lv) row(lv);
    for (int32_t lv : {30, 40, 50, 100, 200, 500, 809, 810, 2000, -1, -6, 2147483647}) row(lv);
    plyr_pty().clear();
    return 0;
}
