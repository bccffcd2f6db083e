-- English texts of the tile maps: pass classes by number (0 to 6) and dungeon tile kinds (0 to 5).

passs = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "road", n = "Road", d = "A road or a path: the easiest ground to walk on." },
  [2] = { k = "plain", n = "Plain", d = "Open ground that costs one cell of movement per step." },
  [3] = { k = "hard", n = "Difficult terrain", d = "Rubble, brush or mud: each step costs twice the movement." },
  [4] = { k = "h30", n = "Very difficult terrain", d = "Deep snow or a steep slope: each step costs three times the movement." },
  [5] = { k = "h40", n = "Treacherous terrain", d = "A swamp or loose scree: each step costs four times the movement." },
  [6] = { k = "obst", n = "Obstacle", d = "Nothing walks through here." },
}

tiles = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "grnd", n = "Floor", d = "The bare floor of the cave." },
  [2] = { k = "wall", n = "Wall", d = "Solid rock." },
  [3] = { k = "hard", n = "Rubble", d = "Loose stones that slow the walker down; flying is not hindered." },
  [4] = { k = "obst", n = "Boulder", d = "A boulder too large to climb." },
  [5] = { k = "tree", n = "Giant mushroom", d = "A stalk as thick as a tree." },
}

n_lt_rock_o = "Rock outcrop"

-- Map cell descriptions: an unexplored cell, and the travel time across a world cell.
s_terr_unkn = "Unexplored land"
s_time_consume = "Time to cross"
s_hours = "hours"
s_hours_1 = "hour"
