-- Textes français des compagnons engagés : les libellés de la description, les effets des métiers,
-- les lignes de voyage des éclaireurs et l'avis de la solde mensuelle.

s_mon_pay = "Solde mensuelle"
s_skl_chks = "Tests de compétence"
s_spc_emp = "Spécialiste d'entreprise"
s_add_pty_wt_f = "Capacité de charge du groupe +%d"
s_per_day = " par jour"
s_per_10d = " tous les 10 jours"
s_npc_up_f = "Forme jusqu'à %d autres compagnons d'un niveau"
s_pty_xp_f = "Expérience du groupe +%d%%"
s_pay_day = "Solde des compagnons"
s_tvl = "Voyage"
