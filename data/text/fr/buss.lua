-- Entreprises : noms et descriptions des types en français (les nombres restent ceux de l'anglais),
-- les mots de taille et les états d'une entreprise.

local function set(id, n, d)
  local t = _bus_tps_db and _bus_tps_db[id]
  if type(t) ~= "table" then return end
  t.n, t.d = n, d
end

set(11, "Étal de marché", "Une table à tréteaux et un auvent sur la place du marché : peu de frais, peu de gains.")
set(12, "Caravane", "Des chariots qui portent les marchandises de ville en ville ; les routes ne sont pas toujours sûres.")
set(13, "Auberge", "Des lits, une salle commune et une cuisine chaude ; les voyageurs disent du bien de la ville.")
set(14, "Maison de soins", "Des lits pour les malades et les blessés ; tout le pays en entend parler.")
set(15, "Atelier", "Un établi et des outils pour un métier ; le fondateur choisit le métier.")
set(16, "Comptoir de commerce", "Entrepôts, parts de navires et salle des comptes : grands gains, grands risques.")
set(17, "Armurier d'armes", "Une forge qui fabrique des armes sur commande.")
set(18, "Armurier", "Une forge qui fabrique armures et boucliers sur commande.")
set(19, "Arcier", "Arcs, arbalètes et flèches sur commande.")
set(20, "Tour de l'enchanteur", "Armes et armures chargées d'une magie durable, sur commande.")
set(21, "Artificier", "Anneaux, capes et autres merveilles, sur commande.")
set(22, "Alchimiste", "Des potions préparées sur commande.")

lmhas = {
  [0] = { k = "lmha_0", n = "Aucun" },
  [1] = { k = "lmha_low", n = "Faible" },
  [2] = { k = "lmha_medium", n = "Moyen" },
  [3] = { k = "lmha_high", n = "Élevé" },
}
obj_szs = {
  [0] = { k = "obj_sz_0", n = "Aucune" },
  [3] = { k = "obj_sz_t", n = "Minuscule" },
  [4] = { k = "obj_sz_s", n = "Petite" },
  [5] = { k = "obj_sz_m", n = "Moyenne" },
  [6] = { k = "obj_sz_l", n = "Grande" },
  [7] = { k = "obj_sz_h", n = "Énorme" },
  [8] = { k = "obj_sz_g", n = "Gigantesque" },
}

bus_nrm = "En activité"
bus_rdy = "En préparation"
bus_stp = "À l'arrêt"
bus_brk = "Fermée"
bus_nou = "Sans gérant"
s_bus_mob = "Itinérante"
s_top_cfg = "Équipement haut de gamme"
s_stg_con = "Stratégie prudente"
s_part_time = "À temps partiel"
s_rpt_cft = "Commandes répétées"
s_mrk = "Marquée"
