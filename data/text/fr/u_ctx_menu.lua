-- Textes français du menu contextuel des personnages dans les barres du groupe.

dismiss = "Renvoyer"
bury = "Enterrer"
s_relv_a = "Reformer depuis le niveau 1"
s_lv_up_x_d = "Les membres qui ont un modèle montent ensemble au niveau choisi, chacun selon son modèle."
chg_u_bld = "Modèle"
s_face_signs = "Signes sur les portraits"
s_overload = "Charge"
s_auto_btl_d = "Les tours de l'unité sont joués pour elle."
s_auto_btl_cfg = "Combat automatique de votre camp"
s_summoned = "créatures invoquées"
s_dis = "Laisser au camp"
s_cvt_spls = "Sorts en lesquels les sorts préparés peuvent se changer"
