-- The story of the fixed world: its talks ("tlks"), then its scripted quests.

-- Talks: entry 0 names the speaker, the illustration and what follows the talk; entries 1 up are
-- the lines (line 1 opens the talk; "lv" is the depth in the answer tree, "up" how far to climb
-- back after the line).
tlks = {
  -- Quest 1004: Hedra meets the party on the road out of town.
  hedra_road = {
    [0] = { u = "hedra", ilu = "road",
            on_done = function() add_itms_s("w_circlet_owl") end },
    { a = tlk_hr_1_a },
    { q = tlk_hr_2_q, a = tlk_hr_2_a, lv = 0 },
    { q = tlk_hr_3_q, a = tlk_hr_3_a, lv = 0 },
    { q = tlk_hr_4_q, a = tlk_hr_4_a, lv = 1 },
    { q = tlk_hr_5_q, a = tlk_hr_5_a, lv = 1, up = 1, noname = 1 },
    { q = tlk_hr_6_q, a = tlk_hr_6_a, lv = 0, quit = 1 },
    { q = tlk_hr_7_q, lv = 0, quit = 1 },
  },
}
