-- Textes français des lignes du tableau des contrats, des descriptions, du suivi et du journal des quêtes.

expired = "expiré"
deadline = "Délai"
quest_source = "Proposé par"
ret_src_fmt = "Retournez à %s pour être payé"
s_expand_all = "Afficher toutes les quêtes et tous les contrats"
s_collapse_all = "N'afficher que le nombre"
mov_to_fmt = "En route vers %s"
mov_to_dst = "En route vers la destination du contrat"
s_tvl_ato = "Y aller"
qst_stat_fmt = "Contrats remplis : %d\nContrats échoués : %d\nContrats abandonnés : %d"
