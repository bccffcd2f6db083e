-- English texts of the dungeon scene.

-- Entering and leaving.
go_dgn_cfm = "This dungeon is above the party's level. Go in anyway?"
go_dgn_err = "The way down is blocked; the party starts again at the entrance."
enter_lmap_lv = "%s, level %d"
s_lyr_clr = "This level is cleared."

-- What the party notices on its way.
monsters_found = "Monsters spotted"
room_unknown = "Nothing could be made out"
s_secret_rolls_2 = " (the rolls stay hidden)"
chest_found = "A chest!"
s_suspicious_found = "Something suspicious ahead"

-- The tooltip of a room or corridor.
corridor = "Corridor"
room = "Room"
unexplored = "Unexplored"
s_entry = "Entrance"
s_exit = "Exit"
up_stairs = "Stairs up"
down_stairs = "Stairs down"
trap_disarmed_2 = "Trap disarmed"
trap_triggered_2 = "Trap set off"
s_trap = "Trap"
chest_looted = "Chest emptied"
monsters_cleared = "Monsters defeated"
use_lbl = "Look inside with"
