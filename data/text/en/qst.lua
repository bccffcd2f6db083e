-- English texts of the scripted quests: the quest window, the journal and the story's quests.

qst_new = "New quest"
qst_updated_c = "Quest updated"
qst_done = "Quest completed"
qst_objs = "Objectives"
qst_rewards = "Rewards"

-- Journal lines of the check kinds: entry i is kind i; "f" takes the needed thing.
qst_chk_types = {
  [1] = { n = "Gold", f = "Gather %s gold" },
  [2] = { n = "Reputation", f = "Reach a reputation of %s" },
  [3] = { n = "Supplies", f = "Carry %s supplies" },
  [4] = { n = "Item", f = "Find %s" },
  [5] = { n = "Skill", f = "Have someone skilled in %s" },
  [6] = { n = "Companions", f = "Travel with %s companions" },
  [7] = { n = "Victories", f = "Win %s battles" },
  [8] = { n = "Battle", f = "Win the battle %s" },
  [9] = { n = "Clear", f = "Drive the monsters out of %s" },
  [10] = { n = "Deliver", f = "Bring it to %s" },
  [11] = { n = "Travel", f = "Travel to %s" },
  [12] = { n = "Search", f = "Find the right place" },
  [13] = { n = "Place", f = "Reach the marked place" },
}

-- The texts of the story's quests, read by "text/story.lua".
qst_txt = {
  q1004_n = "A Letter for Harrowmere",
  q1004_d = "The village elder has a task for newcomers with sturdy boots.",
  q1004_s1_n = "The elder's request",
  q1004_s1_d = "Hear what the elder wants.",
  q1004_s2_n = "The road south",
  q1004_s2_d = "Carry the sealed letter to the village to the south.",
  q1004_s2_stip = "The letter is delivered. Time to head back.",
}
