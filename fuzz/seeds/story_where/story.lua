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

-- Scripted quests by id; "k" is the key scripts name them by.
local T = qst_txt or {}
qsts = {
  [1004] = {
    k = "letter_south",
    n = T.q1004_n, d = T.q1004_d,
    xp = 150, gold = 40, itms = "healing_draught,2",
    flags = 2,
    { n = T.q1004_s1_n, d = T.q1004_s1_d, talk = "hedra_road" },
    { n = T.q1004_s2_n, d = T.q1004_s2_d, dst_site = 116, flags = 1, stip_on_me = T.q1004_s2_stip },
  },
}

-- A new game of the fixed world begins with the first quest.
function story_start()
  add_qsts("letter_south")
end
