-- Textes français des sites (les tables et leurs clés viennent de en/sites.lua).

local type_names = {
  [0] = "Lieu", [1] = "Village", [2] = "Cité", [3] = "Capitale", [4] = "Fort", [5] = "Grotte", [6] = "Ruine",
  [7] = "Vieux bunker", [8] = "Tente", [9] = "Cabane", [10] = "Maison", [11] = "Tour", [12] = "Manoir",
  [13] = "Repaire", [14] = "Ferme", [15] = "Verger", [16] = "Vignoble", [17] = "Pâturage", [18] = "Pêcherie",
  [19] = "Bordigue", [20] = "Banc d'huîtres", [21] = "Station baleinière", [22] = "Bois", [23] = "Chênaie",
  [24] = "Pinède", [25] = "Bosquet de bois de fer", [26] = "Carrière", [27] = "Carrière de marbre",
  [28] = "Gisement de gemmes", [29] = "Marais salant", [30] = "Mine", [31] = "Mine de cuivre",
  [32] = "Mine d'argent", [33] = "Mine d'or", [34] = "Houillère", [35] = "Tourbière", [36] = "Charbonnières",
  [37] = "Puits de goudron", [40] = "Caverne", [41] = "Ruines", [42] = "Temple", [43] = "Tombeau", [44] = "Tour",
  [50] = "Campement", [51] = "Sanctuaire", [52] = "Vieux puits", [53] = "Moulin", [54] = "Hutte",
  [55] = "Cimetière", [56] = "Épave", [57] = "Cercle de pierres", [58] = "Pont", [59] = "Auberge",
  [60] = "Carrefour", [61] = "Gué", [62] = "Col", [63] = "Repère", [70] = "Ateliers", [71] = "Domaine",
  [72] = "Camp de bûcherons", [73] = "Port", [80] = "Tout site", [81] = "Ville", [82] = "Donjon",
  [83] = "Site de ressources", [84] = "Petit site", [85] = "Carrefour", [86] = "Lieu particulier",
  [87] = "Marques de quête", [88] = "Marques clignotantes", [89] = "Votre groupe", [90] = "Groupes du monde", [91] = "Noms des sites",
}
for id, name in pairs(type_names) do
  if wsite_types[id] then wsite_types[id].n = name end
end

local size_names = {
  { "Hameau isolé", "un hameau de quelques familles" }, { "Hameau", "un hameau" }, { "Village", "un village" },
  { "Bourg", "un bourg" }, { "Grande ville", "une grande ville" }, { "Petite cité", "une petite cité" },
  { "Grande cité", "une grande cité" }, { "Métropole", "une métropole" },
}
for id, t in ipairs(size_names) do
  town_szs[id].n = t[1]
  town_szs[id].b = t[2]
end
town_sz_0 = "Établissement"

local tab_names = { "Ville", "Taverne", "Embauche", "Marché", "Forge", "Boutique", "Temple" }
for id, name in ipairs(tab_names) do
  town_tabs[id].n = name
end

s_site_mon_cfm = "Des monstres gardent ce lieu."
leave = "Partir"
s_mon_cls = "Des monstres sont tout près !"
s_created_f = "%s ouvre ses portes"
s_adv_guild = "Guilde des aventuriers"
s_adv_guild_d = "Une guilde des aventuriers : des quêtes pour le groupe et des rangs pour ses membres."
s_cft_guild = "Guilde des artisans"
s_cft_guild_d = "Une guilde des artisans : recettes, outils et maîtres à louer."
s_bank_d = "Une banque : le compte du groupe et sa réserve d'objets."
trade_license = "Licence de commerce"
trade_license_d = "Le groupe détient la licence de commerce de cette ville et peut traiter à son marché."
s_warehouse_d = "Un entrepôt où le groupe garde ses marchandises."
s_mrkd = "Marqué"
s_mrkd_d = "Vous avez marqué ce lieu sur la carte."
s_facs = "Équipements"
s_lyr_d = "niveau %d"
town_sz = "Taille"
town_sz_d = "La taille du lieu : elle fixe sa richesse et ce que portent ses marchands."
population = "habitants"
population_d = "Le nombre de personnes qui vivent ici."
prosperity = "prospérité"
prosperity_d = "La santé de la ville, de 0 à 100 : les villes riches ont plus d'or."
relation = "relation"
relation_d = "Ce que la ville pense du groupe, de -100 à 100."
s_buss = "Vos commerces"
specialties = "Spécialités"
s_qsts = "Missions"
s_qsts_nd = "Les quêtes et les missions du groupe. Sur la carte du monde, un clic sur l’une y mène ; ailleurs, il ouvre le journal."
belongs_to = "Appartient à"
belongs_to_d = "La cité dont le seigneur gouverne ce lieu."
jurisdictions = "Gouverne"
jurisdictions_d = "Les villages et forts que gouverne cette cité."
last_visit_date = "Dernière visite"
s_restock = "Nouvelles marchandises"
s_res_respawn = "Retour des monstres"
s_next_reset = "Changements"
unvisited = "Pas encore visité"
s_own_site = "Ce site vous appartient."
s_have_pl = "Vous détenez un permis pour ce site."
s_no_pl = "Vous n'avez pas de permis pour ce site."
s_occupied_by_mob = "Des monstres ont pris ce site."
fort_brief = "%s garde les routes de %s."
local_specialties = "Spécialités locales"
town_prosperity_0 = "{town_name} est {town_sz_brief} en ruine : maisons vides et visages affamés (%d)."
town_prosperity_20 = "{town_name} est {town_sz_brief} qui a connu des jours meilleurs (%d)."
town_prosperity_40 = "{town_name} est {town_sz_brief} qui se débrouille (%d)."
town_prosperity_60 = "{town_name} est {town_sz_brief} aux rues animées (%d)."
town_prosperity_80 = "{town_name} est un lieu florissant, {town_sz_brief} (%d)."
town_prosperity_100 = "{town_name} est {town_sz_brief} au sommet de sa richesse (%d)."
town_relation_0 = "Les gens d'ici vous connaissent à peine (%d)."
town_relation_20 = "Les gens d'ici vous saluent aimablement (%d)."
town_relation_40 = "Vous êtes le bienvenu ici (%d)."
town_relation_60 = "On vous apprécie ici (%d)."
town_relation_80 = "La ville vous compte parmi ses amis (%d)."
town_relation_100 = "La ville vous tient en la plus haute estime (%d)."
town_relation_20_ = "Les gens d'ici vous regardent avec méfiance (-%d)."
town_relation_40_ = "Vous n'êtes pas le bienvenu ici (-%d)."
town_relation_60_ = "Les portes se ferment sur votre passage (-%d)."
town_relation_80_ = "La ville veut vous voir partir (-%d)."
town_relation_100_ = "La ville vous compte parmi ses ennemis (-%d)."
dgn_adjs = "%s obscur;%s perdu;%s silencieux;%s englouti;%s maudit;%s ancien"
cave_nouns = "Antre;Gouffre;Creux;Abîme"
ruins_nouns = "Manoir;Donjon;Rempart;Palais"
temple_nouns = "Temple;Sanctuaire;Autel;Oratoire"
tomb_nouns = "Tombeau;Caveau;Tumulus;Ossuaire"
tower_nouns = "Donjon;Beffroi;Guet;Clocher"

town_btn_exit = "Quitter la ville"
town_btn_exit_d = "Quitter la ville et revenir à la carte du monde."
town_btn_qst = "Prendre la mission"
town_btn_qst_d = "Prendre la mission choisie."
town_btn_hire = "Embaucher"
town_btn_hire_d = "Faire entrer le personnage choisi dans le groupe."
town_btn_deal = "Commercer"
town_btn_deal_d = "Cliquez sur un objet pour l'acheter ou le vendre : Ctrl prend la pile entière, Maj demande combien."
take_quest_cfm = "Prendre cette mission ?"
s_lack_town_gp_ = "La ville ne peut pas payer autant."
s_mat_to_bank_f = "%d composantes de sorts ont été déposées à la banque."
s_abort_qst = "Abandonner une mission"
s_abort_qst_d = "Abandonner une mission prise dans cette ville."
s_resurrect = "Résurrection"
s_resurrect_d = "Ramener à la vie un membre du groupe tombé."
pty_box = "Marchandises du groupe"
town_buy_p = "Prix :"
town_sell_p = "La ville paie :"
s_make_bus = "Fonder une affaire"
s_trade_licence = "Acheter une licence de commerce"
s_supplies = "Acheter des vivres"
s_town_svcs = "Services de la ville"
s_train_pty_skls = "Entraîner les compétences du groupe"
s_rsv_pcs = "Personnages en réserve"
s_workshops = "Ateliers"
