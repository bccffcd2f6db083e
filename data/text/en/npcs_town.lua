-- English texts of the followers for hire in the towns, the hired bar and the reserve.

-- The reserve button and its box.
s_bk_npcs = "Reserve followers"
s_bk_npcs_d = "Followers kept in reserve are paid every month but do no work. Pick those to let go."
-- The hire and dismiss boxes.
s_hire = "Hire"
s_hire_rep = "The party can hire a tenth of its reputation plus two followers."
s_close = "Close"
