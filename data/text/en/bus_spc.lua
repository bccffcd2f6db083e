-- English texts of a business's specialists: the slot icons, the specialists dialog's headers and
-- the lines of its confirmation.

s_spc_add = "A specialist can be employed"
s_spc_vac = "Free specialist places that no candidate can fill"
s_skl_0_spcs = "Specialists in the business skill"
s_skl_2_spcs = "Specialists in other skills"
s_employ = "Employed"
s_unemploy = "Dismissed"
s_hlgs = "Hired follower"
s_hlgs_d = "This follower travels with the party now; at a small business he works without a hiring fee."
