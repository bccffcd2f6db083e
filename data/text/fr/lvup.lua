-- Textes français de la création de personnage et de la montée de niveau.

mk_pc = "Créer un personnage"
s_relv = "Réentraîner le personnage"
s_relv_cfm = "Réentraîner ce personnage depuis le premier niveau pour %s ? Tout ce qu'il a appris sera choisi à nouveau."

s_bld = { n = "Modèle", d = "Choisissez un modèle tout prêt, ou décidez de tout vous-même." }
s_race = { n = "Race", d = "Choisissez le peuple dont vient le personnage." }
s_cls = { n = "Classe", d = "Choisissez la classe qui gagne ce niveau." }
s_abis = { n = "Caractéristiques", d = "Répartissez des points entre les six caractéristiques." }
s_spls = { n = "Sorts", d = "Choisissez les sorts qu'enseigne ce niveau." }
s_skls = { n = "Compétences", d = "Les rangs de savoir-faire, achetés avec les points de compétence de chaque niveau." }
s_lvup_misc = { n = "Nom et apparence", d = "Nommez le personnage, choisissez un visage et une conviction." }
chg_avatar = "Choisir une autre image de combat"
chg_portait = "Choisir un autre portrait"
s_lvup_done = { n = "Résultat", d = "Tout est décidé : vérifiez et terminez." }

s_start_over = { n = "Recommencer", d = "Oublier tous les choix et reprendre à la première étape." }
s_prev_step = { n = "Retour", d = "Revenir à l'étape précédente en défaisant ce qui a été choisi depuis." }
s_next_step = { n = "Suivant", d = "Garder ces choix et passer à l'étape suivante." }
s_done = { n = "Terminer", d = "Terminer : le personnage reçoit tout ce qui est montré ici." }
s_end_res = "Le personnage tel qu'il sera"

creation_mode = "Comment voulez-vous créer le personnage ?"
s_u_blds = "Modèles tout prêts"
sel_race = "Choisissez une race"
sel_race_bns = "Où va le bonus de la race ?"
sel_cls = "Choisissez une classe"
s_core_clss = { n = "Classes de base", d = "Classes que chacun peut prendre dès le premier niveau." }
s_adv_clss = { n = "Classes avancées", d = "Classes des aguerris : ouvertes à une montée de niveau quand leurs conditions sont remplies." }
decide_abi = "Fixez les caractéristiques"
s_rst = { n = "Réinitialiser", d = "Toutes les valeurs au plus bas, tous les points à dépenser de nouveau." }
s_abis_preset = "Répartition type"
s_powerful = "Puissante"
s_balanced = "Équilibrée"
_G["s_more..."] = { n = "Plus...", d = "Choisir parmi toutes les répartitions." }
pts_left = { n = "Points restants", d = "Monter une valeur coûte 1 point sous 14, 2 à 14 et 15, 3 dès 16." }
s_u_aln = { n = "Conviction", d = "Ce à quoi tient le personnage.", b = "Certaines classes n'acceptent que certaines convictions." }
s_skl_grp_spc = { n = "Compétences spéciales", d = "Compétences qui ne reposent sur aucune caractéristique." }
bld_cust = { n = "Personnage sur mesure", d = "Décidez vous-même race, classe, caractéristiques, compétences et dons, étape par étape." }

-- La liste des compétences du groupe, les utilisateurs d'une compétence et les services de compétences.
s_max_skl_lv_pc = "Le meilleur du groupe dans cette compétence"
s_skl_usr = "Fait le test"
s_skl_adr = "Aide au test"
s_no_ok_pcs = "Aucun personnage du groupe ne peut profiter de ce service."
s_add_pcs_skl_cfm = "Enseigner %s aux personnages choisis pour %s ?"
s_add_pc_skl_done = "%s a appris %s."
s_rst_pcs_skls_cfm = "Réentraîner les compétences des personnages choisis pour %s ? Chaque rang acheté redevient un point de compétence."
s_rst_pc_skls_cfm = "Réentraîner les compétences de ce personnage pour %s ? Chaque rang acheté redevient un point de compétence."
s_rst_pc_skls_done = "%s a réentraîné ses compétences."
