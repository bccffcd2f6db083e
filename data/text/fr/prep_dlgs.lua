-- Personnages en réserve, préparation des sorts et fenêtre des compétences.
s_bk_pcs_lmt = "La réserve n'a plus de place : plus de Charisme ou de réputation en ferait."
s_bk_pcs_buy_s = "Acheter une place de réserve de plus pour %s ?"
s_bk_pcs_buy = { n = "Acheter une place", d = "Acheter la place de réserve suivante. Chaque place coûte plus que la précédente." }
s_cur = "Actuel"
s_bk_pcs_max = "Maximum de la réserve"
s_no_slots_pc = "Personne dans le groupe ne prépare de sorts."
s_spl_slots = "Emplacements de sorts"
s_learned_spls = "Sorts connus"
s_prep_at_rest = "Les sorts préparés ici pourront être lancés après le prochain repos du groupe."
s_clr_sel_slots = "Vider la rangée d'emplacements choisie"
s_clr_all_slots = "Vider tous les emplacements"
s_auto_slots = "Préparer les sorts automatiquement"
s_act_bar_preps = "Montrer les sorts préparés dans la barre d'actions"
s_retrain = "Réapprendre"
s_rst_pc_skls = { n = "Réapprendre les compétences", d = "Reprendre contre de l'or tous les rangs achetés par ce personnage ; les points peuvent être dépensés à nouveau." }
s_skl_add = { n = "Ajouter un rang", d = "Dépenser des points de compétence pour un rang de plus dans cette compétence." }
s_show_skl_desc = "Montrer la description des compétences"
s_show_skl_rank = "Montrer le total des compétences"
s_prep_spls_h = "Choisissez un lanceur de sorts dans la barre du haut et l'une de ses classes à côté. La grille de gauche contient les emplacements préparés, une rangée par niveau de sort ; celle de droite les sorts connus. Cliquez sur un emplacement pour le vider et choisir sa rangée, puis sur un sort connu pour le placer dans le premier emplacement vide de la rangée. Un sort va dans un emplacement de son niveau ou d'un niveau supérieur ; les niveaux que la caractéristique d'incantation n'atteint pas sont grisés. Chaque changement est gardé aussitôt ; les sorts préparés peuvent être lancés après le prochain repos."
