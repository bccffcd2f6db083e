-- English texts of the party, the purse, the roster and the recruits.

-- The placeholder units shown in empty or special places.
s_u_free = "Free place"
s_u_lock = "Locked place"
s_u_na = "Not available"
s_u_null = "Nobody"
s_pty = "Your party"
s_enemies = "Enemies"

-- Party and purse.
def_pty_name = "The Wanderers"
cost = "Cost"
fee = "Fee"
s_lack_gp_ = "You do not have enough gold."
not_enough_reputation = "Your reputation is not high enough."
not_enough_glory = "You do not have enough glory."
s_no_do_now = "That cannot be done right now."
must_in_town = "You must be in a town to do that."

-- Characters joining and leaving (%s: the character's name).
xx_joined_pty_ = "%s joined the party."
xx_left_pty_ = "%s left the party."

-- The story characters of an adventure.
npc_hedra = "Hedra Quillon"
npc_corwin = "Corwin Ashby"
npc_miet = "Miet of the Fens"
npc_jory = "Jory Tallow"
npc_pell = "Pell Brannock"

-- Choosing characters.
s_sel_pcs = "Choose characters"
pc_list = "Characters"
s_chk_all = "Check all, or clear every check"

-- Party formation.
s_fmt = "Party formation"
fmt_pre = "Formation"
fmt_cust = "Custom formation"

-- Unit lists with columns: a header sorts, the options button shows or hides columns.
s_sort_by_col = { n = "Sort", d = "Sort the list by this column; a second click turns the order round." }
s_cols = { n = "Columns", d = "Choose the columns the list shows." }
