-- The story of the fixed world.

-- Scripted quests by id; "k" is the key scripts name them by.
local T = qst_txt or {}
qsts = {
  [1004] = {
    k = "letter_south",
    n = T.q1004_n, d = T.q1004_d,
    xp = 150, gold = 40, itms = "healing_draught,2",
    flags = 2,
    { n = T.q1004_s1_n, d = T.q1004_s1_d, talk = "elder_letter" },
    { n = T.q1004_s2_n, d = T.q1004_s2_d, dst_site = 116, flags = 1, stip_on_me = T.q1004_s2_stip },
  },
}

-- A new game of the fixed world begins with the first quest.
function story_start()
  add_qsts("letter_south")
end
