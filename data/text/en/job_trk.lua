-- English texts of the job board's rows, the job descriptions, the quest tracker and the quest log.

expired = "expired"
deadline = "Deadline"
quest_source = "Offered by"
ret_src_fmt = "Return to %s for your pay"
s_expand_all = "Show every quest and job"
s_collapse_all = "Show only the count"
mov_to_fmt = "Travelling to %s"
mov_to_dst = "Travelling to the job's destination"
s_tvl_ato = "Travel there"
qst_stat_fmt = "Jobs completed: %d\nJobs failed: %d\nJobs given up: %d"
