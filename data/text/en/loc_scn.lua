-- English texts of the local-map scene and its site actions.

-- The tooltip of a cell.
n_op_leave = "Leave this area"
s_dsmed = "disarmed"
s_tgred = "triggered"
s_gather_add = "plan this cell; drag to plan an area"
s_gather_del = "take it off the plan; drag to take an area off"
s_gather_same = "plan every cell like it"
s_skl = "Skill"

-- Work on a tile.
s_pty_no_skl = "Nobody in the party has the skill for this."
s_shovelled_s = "%s was cleared away."
