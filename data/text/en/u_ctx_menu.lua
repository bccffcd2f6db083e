-- English texts of the unit context menu of the party bars.

dismiss = "Dismiss"
bury = "Bury"
s_relv_a = "Retrain from level 1"
s_lv_up_x_d = "Members with a build rise together to a chosen level, each by its build."
chg_u_bld = "Build"
s_face_signs = "Signs on portraits"
s_overload = "Load"
s_auto_btl_d = "The unit's turns are played for it."
s_auto_btl_cfg = "Automatic battle for your side"
s_summoned = "summoned creatures"
s_dis = "Leave at home"
