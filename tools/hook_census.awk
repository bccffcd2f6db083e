# Hook census generator: reads headers and writes a C++ source that lists every hook member with
# whether it is filled, and saves and restores every hook set.
#
# A hook set is a struct declared at the start of a line ("struct name_t {") with at least one
# std::function member, whose header also declares its accessor ("name_t& accessor();"). A lone
# hook is an accessor returning a reference to a std::function or to a *_fn type
# ("std::function<...>& name();", "name_fn& name();"). Members are named "set.member", lone
# hooks by their accessor. What a hook's declaration says fills it comes from the comment lines
# right above it and its own line's comment: "filled by" gives "filled", "waits for X" gives
# "waits:X", else "seam" or "norule" where the word stands. The source files that "filled by"
# names ("filled by world/world_bind.cpp and menus/adv_trace.cpp") are kept for the census test,
# which holds each of them to an assignment of the hook and to another folder than the header's;
# for a seam, the files its comment names are the game's own files that may wrap it.
# A seam's "read through NAME" names the one function of its header that reads it.
#
#   awk -v root=SOURCE_DIR -f tools/hook_census.awk HEADER... > hook_census_gen.cpp

function flush_member(text,    t) {
    t = text
    # The member name is the identifier right before the closing ";" (after any initialiser).
    sub(/[ \t]*(=[^;]*)?;.*$/, "", t)
    sub(/^.*[^A-Za-z0-9_]/, "", t)
    if (t != "") {
        members[cur_struct] = members[cur_struct] " " t
        said[cur_struct "." t] = pending_said
        files[cur_struct "." t] = pending_files
        reader[cur_struct "." t] = pending_reader
    }
}

# The filler a declaration's comment names, as the census list writes reasons.
function said_of(text,    w) {
    if (index(text, "filled by")) return "filled"
    if (match(text, /waits for [a-z0-9_]+/)) { w = substr(text, RSTART + 10, RLENGTH - 10); return "waits:" w }
    if (index(text, "seam")) return "seam"
    if (index(text, "norule")) return "norule"
    return ""
}

# The reader function a seam's comment names ("read through pty_game_diff"), or "".
function reader_of(text) {
    if (match(text, /read through [a-z0-9_]+/)) return substr(text, RSTART + 13, RLENGTH - 13)
    return ""
}

# Every source file a comment names, space-separated: a seam's comment names the game files that
# may wrap it (a trace mode of the game).
function paths_of(text,    c, out) {
    out = ""
    c = text
    while (match(c, /[a-z_]+(\/[a-z0-9_]+)*\/[a-z0-9_]+\.cpp/)) {
        out = out (out == "" ? "" : " ") substr(c, RSTART, RLENGTH)
        c = substr(c, RSTART + RLENGTH)
    }
    return out
}

# The files a "filled by" clause names, space-separated.
function files_of(text,    c, rest, out) {
    out = ""
    rest = text
    while (match(rest, /filled by [^;]*/)) {
        c = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        while (match(c, /[a-z_]+(\/[a-z0-9_]+)*\/[a-z0-9_]+\.cpp/)) {
            out = out (out == "" ? "" : " ") substr(c, RSTART, RLENGTH)
            c = substr(c, RSTART + RLENGTH)
        }
    }
    return out
}

FNR == 1 {
    file = FILENAME
    rel = index(file, root "/") == 1 ? substr(file, length(root) + 2) : file
    depth = 0; cur_struct = ""; pending = ""; cmt = ""
}

{
    line = $0
    # Comment-only lines gather for the declaration below them.
    if (line ~ /^[ \t]*\/\//) { cmt = cmt " " line; next }
    here = cmt
    if (match(line, /\/\/.*$/)) here = here " " substr(line, RSTART)
    cmt = ""
    sub(/\/\/.*$/, "", line)
    if (cur_struct == "" && match(line, /^struct [a-z0-9_]+_t \{/)) {
        cur_struct = substr(line, 8, RLENGTH - 9)
        struct_file[cur_struct] = rel
        members[cur_struct] = ""
        depth = 0
    }
    if (cur_struct != "") {
        # Only direct members: a nested block would hold no hooks of this set.
        if (pending != "") {
            pending = pending " " line
            if (index(line, ";")) { flush_member(pending); pending = "" }
        } else if (depth == 1 && index(line, "std::function<")) {
            pending_said = said_of(here)
            pending_files = pending_said == "seam" ? paths_of(here) : files_of(here)
            pending_reader = reader_of(here)
            if (index(line, ";")) flush_member(line)
            else pending = line
        }
        n_open = gsub(/\{/, "{", line); n_close = gsub(/\}/, "}", line)
        depth += n_open - n_close
        if (depth <= 0 && n_close > 0) cur_struct = ""
        next
    }
    if (match(line, /^[a-z0-9_]+_t& [a-z0-9_]+\(\);/)) {
        split(line, w, /[& (]+/)
        accessor[w[1]] = w[2]
        accessor_file[w[1]] = rel
    } else if (match(line, /^(std::function<.*>|[a-z0-9_]+_fn)& [a-z0-9_]+\(\);/)) {
        t = line
        sub(/\(\);.*$/, "", t)
        sub(/^.*& /, "", t)
        lone[t] = rel
        said[t] = said_of(here)
        files[t] = said[t] == "seam" ? paths_of(here) : files_of(here)
        reader[t] = reader_of(here)
    }
}

END {
    print "// Generated by tools/hook_census.awk from the headers; do not edit."
    print "#include \"support/hook_census_gen.h\""
    print ""
    n = 0
    for (s in members) if (members[s] != "" && (s in accessor)) sets[++n] = s
    # Sorted so that the source is stable from run to run.
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && sets[j - 1] > sets[j]; --j) { t = sets[j]; sets[j] = sets[j - 1]; sets[j - 1] = t }
    m = 0
    for (h in lone) lones[++m] = h
    for (i = 2; i <= m; ++i) for (j = i; j > 1 && lones[j - 1] > lones[j]; --j) { t = lones[j]; lones[j] = lones[j - 1]; lones[j - 1] = t }
    delete seen
    for (i = 1; i <= n; ++i) { f = accessor_file[sets[i]]; if (!(f in seen)) { seen[f] = 1; print "#include \"" f "\"" } }
    for (i = 1; i <= m; ++i) { f = lone[lones[i]]; if (!(f in seen)) { seen[f] = 1; print "#include \"" f "\"" } }
    print ""
    print "std::vector<hook_member_t> hook_census()"
    print "{"
    print "    std::vector<hook_member_t> out;"
    for (i = 1; i <= n; ++i) {
        s = sets[i]; sub(/_t$/, "", s)
        print "    {"
        print "        const " sets[i] "& h = " accessor[sets[i]] "();"
        k = split(members[sets[i]], mem, " ")
        for (j = 1; j <= k; ++j) if (mem[j] != "")
            print "        out.push_back({\"" s "." mem[j] "\", static_cast<bool>(h." mem[j] "), \"" said[sets[i] "." mem[j]] "\", \"" files[sets[i] "." mem[j]] "\", \"" accessor_file[sets[i]] "\", \"" reader[sets[i] "." mem[j]] "\"});"
        print "    }"
    }
    for (i = 1; i <= m; ++i)
        print "    out.push_back({\"" lones[i] "\", static_cast<bool>(" lones[i] "()), \"" said[lones[i]] "\", \"" files[lones[i]] "\", \"" lone[lones[i]] "\", \"" reader[lones[i]] "\"});"
    print "    return out;"
    print "}"
    print ""
    print "namespace {"
    print ""
    print "// Every hook set and lone hook, copied."
    print "struct hook_copy_t {"
    for (i = 1; i <= n; ++i) print "    " sets[i] " s" i " = " accessor[sets[i]] "();"
    for (i = 1; i <= m; ++i) print "    std::remove_reference_t<decltype(" lones[i] "())> l" i " = " lones[i] "();"
    print "    void restore()"
    print "    {"
    for (i = 1; i <= n; ++i) print "        " accessor[sets[i]] "() = s" i ";"
    for (i = 1; i <= m; ++i) print "        " lones[i] "() = l" i ";"
    print "    }"
    print "};"
    print ""
    print "}  // namespace"
    print ""
    print "hook_state_guard_t::hook_state_guard_t() : copy_(std::make_shared<hook_copy_t>()) {}"
    print ""
    print "hook_state_guard_t::~hook_state_guard_t() { std::static_pointer_cast<hook_copy_t>(copy_)->restore(); }"
}
