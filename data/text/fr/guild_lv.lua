-- Textes français de l'adhésion à la guilde des aventuriers.

s_alv_up = "Vous pouvez passer au rang suivant dans une maison de la guilde."
s_low_pty_lv = "Le niveau de votre groupe est encore trop bas pour le rang suivant."
s_mm_mem_fee = "Cotisation"
s_openable = "une récompense d'élite vous attend dans une maison de la guilde"

s_alv = "Rang"
s_alv_s = "Ce rang est encore scellé : atteignez d'abord le rang qui le précède."
s_axp_d = "Votre renom dans la guilde grandit avec les commandes accomplies. Chaque rang demande un renom total, un niveau de groupe et une cotisation mensuelle, et accorde ses avantages quand vous y accédez dans une maison de la guilde."
s_axp_h = "Les rangs de la guilde, du premier au plus haut. Choisissez un rang pour voir ce qu'il demande et ce qu'il accorde ; les rangs au-delà du suivant restent scellés."
s_req_pty_lv = "Niveau de groupe requis"
s_req_rnw = "Renom requis"
s_bnfs = "Avantages"
s_ret_pt = "Point de retour"

s_ret_get_rwd = "Retournez dans une maison de la guilde pour recevoir votre récompense d'élite."
s_opening = "Ouverture du coffre de la guilde"
s_dgner_ttl = "Honneurs de l'explorateur"
s_jober_ttl = "Honneurs des commandes"
s_wqter_ttl = "Honneurs du champion"
s_dd_dgns = "Donjons explorés jusqu'au fond : %d/%d"
s_dd_jobs = "Commandes accomplies : %d/%d"
s_dd_wqts = "Quêtes du monde accomplies : %d/%d"
s_rpl_rwds = "Ou prenez plutôt"

-- Noms et descriptions des aptitudes et des rangs ajoutés (la table vient de en/guild.lua).
local fea_texts = {
  [21] = { "Contrat de caravane", "Les caravanes de la guilde portent vos marchandises à votre entrepôt, et vos bêtes de somme sont mieux chargées." },
  [23] = { "Hérauts", "Les hérauts de la guilde chantent vos exploits : votre réputation monte chaque mois." },
  [24] = { "Émissaires", "Les émissaires de la guilde parlent pour vous : chaque localité vous estime un peu plus chaque mois." },
  [25] = { "Charte de commerce", "Chaque mois, la guilde vous obtient des licences de commerce dans les cités qui n'en ont pas accordé." },
  [26] = { "Tableau des commandes", "La guilde affiche davantage de commandes pour vous : plus de quêtes chaque mois." },
}
for id, t in pairs(fea_texts) do
  if _feas_db and _feas_db[id] then _feas_db[id].n, _feas_db[id].d = t[1], t[2] end
end
local alv_names = { [3] = "Maître des pistes", [4] = "Ancien de la guilde" }
for id, name in pairs(alv_names) do
  if _alvs_db and _alvs_db[id] then _alvs_db[id].n = name end
end
