-- Textes français des cartes : classes de passage (0 à 6) et types de case des donjons (0 à 5).

passs = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "road", n = "Route", d = "Une route ou un sentier : le terrain le plus facile." },
  [2] = { k = "plain", n = "Plaine", d = "Terrain dégagé : une case de mouvement par pas." },
  [3] = { k = "hard", n = "Terrain difficile", d = "Éboulis, broussailles ou boue : chaque pas coûte le double." },
  [4] = { k = "h30", n = "Terrain très difficile", d = "Neige profonde ou forte pente : chaque pas coûte le triple." },
  [5] = { k = "h40", n = "Terrain traître", d = "Marais ou pierrier : chaque pas coûte le quadruple." },
  [6] = { k = "obst", n = "Obstacle", d = "Rien ne passe ici." },
}

tiles = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "grnd", n = "Sol", d = "Le sol nu de la caverne." },
  [2] = { k = "wall", n = "Mur", d = "De la roche massive." },
  [3] = { k = "hard", n = "Éboulis", d = "Des pierres qui ralentissent la marche, pas le vol." },
  [4] = { k = "obst", n = "Rocher", d = "Un rocher trop gros pour être escaladé." },
  [5] = { k = "tree", n = "Champignon géant", d = "Un pied aussi épais qu'un arbre." },
}

n_lt_rock_o = "Affleurement rocheux"
