-- Textes français de la scène du monde et de ses commandes au clic droit.

-- Le voyage.
s_tvl_pus = "Interrompre le voyage"
s_tvl_rsm = "Reprendre le voyage"
s_tvl_hre = "Voyager jusqu'ici"
s_vp_to_pty = "Centrer la vue sur le groupe"

-- Lieux marqués.
s_mrk_loc = "Marquer ce lieu"
s_mrk_del = "Ôter la marque"
s_mrk_clr = "Ôter toutes les marques"

-- Les listes de lieux où se rendre.
s_tvl_mrk = "Lieux marqués"
s_tvl_ner = "Lieux les plus proches"
s_tvl_exp = "Lieux explorés"

-- Réglages du menu.
s_mrk_max = "Lieux marqués affichés"
s_exp_max = "Lieux explorés affichés par type"
s_tvl_max = "Durée du voyage affichée jusqu'à (jours)"
s_tvl_chk = "Arrêter le voyage près des monstres (cases)"
