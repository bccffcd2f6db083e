-- Textes français de la carte du monde et de l'horloge du jeu.

wld_tiles = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "land", n = "Terres dégagées", d = "Champs et prairies : c'est ici qu'une journée de marche mène le plus loin." },
  [2] = { k = "forest", n = "Forêt", d = "De vieux bois sans chemins : chaque pas prend deux fois plus de temps." },
  [3] = { k = "hill", n = "Collines", d = "Collines et crêtes : chaque pas prend deux fois plus de temps." },
  [4] = { k = "mountain", n = "Montagnes", d = "Des pics abrupts qu'aucun groupe ne franchit." },
  [5] = { k = "lake", n = "Lac", d = "De l'eau libre, sans gué." },
  [6] = { k = "sea", n = "Mer", d = "La mer qui entoure les terres." },
}

-- Noms des terrains du monde généré (la table vient de en/wld.lua).
local terr_names = {
  [0] = "Non peint", [1] = "Prairie", [2] = "Champs", [3] = "Pré", [4] = "Forêt claire", [5] = "Broussailles",
  [6] = "Toundra", [7] = "Forêt", [8] = "Forêt profonde", [9] = "Collines", [10] = "Collines rocheuses",
  [11] = "Montagnes", [12] = "Marécage", [13] = "Marais", [14] = "Steppe", [15] = "Désert", [16] = "Dunes",
  [17] = "Lac", [18] = "Rivière", [19] = "Mares de tourbière", [20] = "Eaux côtières", [21] = "Haute mer",
}
for id, name in pairs(terr_names) do
  if _wld_terrs_db and _wld_terrs_db[id] then _wld_terrs_db[id].n = name end
end

s_mon_x = "Le mois %d commence."

rest = "Repos"
rest_d = "Le groupe campe pendant huit heures. Une ration est consommée et chaque membre vivant se réveille entièrement rétabli ; les morts restent tels quels."
rest_done_msg = "Le groupe s'est reposé et a mangé."
rest_fail_short = "Plus de vivres : le groupe a faim."
rest_fail_long = "Il ne reste plus de vivres. Le groupe s'endort le ventre vide et chaque membre perd des forces."

add_reputation_msg = "Réputation %+d"
add_relation_msg = "Relation avec %s %+d"
not_enough_reputation = "Votre réputation n'est pas assez élevée."

-- Noms et descriptions des aptitudes de la guilde des aventuriers (la table vient de en/guild.lua).
local fea_texts = {
  [1]  = { "Registre d'honneur", "Vos hauts faits sont inscrits au registre de la guilde : les exploits remarquables valent des récompenses d'élite." },
  [2]  = { "Pension", "La guilde verse chaque mois une pension en or à ses membres." },
  [22] = { "Quartiers de réserve", "Vos compagnons de réserve peuvent aussi être appelés dans les cités et les capitales." },
  [29] = { "Charte d'entrepôt", "Le droit d'acheter un entrepôt dans une ville." },
}
for id, t in pairs(fea_texts) do
  if _feas_db and _feas_db[id] then _feas_db[id].n, _feas_db[id].d = t[1], t[2] end
end
local alv_names = { [0] = "Initié", [1] = "Voyageur", [2] = "Garde-chemin" }
for id, name in pairs(alv_names) do
  if _alvs_db and _alvs_db[id] then _alvs_db[id].n = name end
end

s_mk_wld = "Création du monde"
s_mk_wld_find = "Recherche d'une place pour un monde..."
s_mk_wld_clr = "Déblaiement du terrain..."
s_mk_wld_sea = "Remplissage des mers..."
s_mk_wld_tdr = "Gel de la toundra du nord..."
s_mk_wld_grs = "Semis des prairies..."
s_mk_wld_fst = "Plantation des forêts..."
s_mk_wld_snd = "Épandage des sables..."
s_mk_wld_mtn = "Soulèvement des montagnes..."
s_mk_wld_smalls = "Remplissage des terres sauvages..."
s_mk_wld_noises = "Semis de collines et de marais..."
s_mk_wld_land = "Arpentage des terres..."
s_mk_wld_city_road = "Fondation des villes et tracé des routes..."
s_mk_wld_vlg_dgn = "Installation des villages et creusement des donjons..."
s_mk_wld_name = "Baptême des lieux..."
s_mk_wld_hos_res = "Placement des camps, des repaires et des ressources..."
s_mk_wld_frm_wrk = "Labour des champs autour des villes..."
s_mk_wld_done = "Le monde est prêt."
