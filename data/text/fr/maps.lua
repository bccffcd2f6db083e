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
s_terr_unkn = "Terre inexplorée"
s_time_consume = "Temps de traversée"
s_hours = "heures"
s_hours_1 = "heure"

-- Noms des cases des cartes locales (la table et ses noms anglais viennent de en/loc_maps.lua).
local loc_tile_names = {
  [1000] = "Herbe", [1001] = "Terre nue", [1002] = "Chemin de terre", [1003] = "Boue",
  [1010] = "Sol de caverne", [1011] = "Gravier", [1020] = "Eau profonde", [1021] = "Hauts-fonds",
  [1100] = "Paroi rocheuse", [1101] = "Stalagmite", [1110] = "Forêt épaisse", [1111] = "Falaise",
  [1200] = "Chêne", [1201] = "Bouleau", [1202] = "Sapin", [1203] = "Arbre mort",
  [1210] = "Buissons", [1220] = "Rocher", [1221] = "Éboulis",
  [1300] = "Bosquet de pins", [1301] = "Bois-de-fer", [1310] = "Affleurement de granite",
  [1311] = "Veine de marbre de lune", [1320] = "Filon de fer", [1321] = "Filon d'argent-étoile",
  [1330] = "Gisement de sel",
  [4010] = "Escalier montant", [4011] = "Escalier descendant", [4020] = "Piste", [4021] = "Sortie",
  [4100] = "Piège", [4101] = "Piège désarmé", [4102] = "Piège déclenché", [4103] = "Piège caché",
}
if type(loc_tiles) == "table" then
  for id, n in pairs(loc_tile_names) do
    if type(loc_tiles[id]) == "table" then loc_tiles[id].n = n end
  end
end
