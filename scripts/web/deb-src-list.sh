#!/usr/bin/env bash
# Prints a one-line-style deb-src list for the archives this machine already installs from:
# the same URIs, suites and components, with deb-src for deb. It reads
# /etc/apt/sources.list, /etc/apt/sources.list.d/*.list and the deb822 *.sources files, and
# writes nothing. Options such as [signed-by=...] carry over.
set -euo pipefail

apt_dir="${APT_ETC:-/etc/apt}"

one_line_files=()
[[ -f "$apt_dir/sources.list" ]] && one_line_files+=("$apt_dir/sources.list")
for f in "$apt_dir"/sources.list.d/*.list; do
  [[ -f "$f" ]] && one_line_files+=("$f")
done
deb822_files=()
for f in "$apt_dir"/sources.list.d/*.sources; do
  [[ -f "$f" ]] && deb822_files+=("$f")
done

{
  if ((${#one_line_files[@]})); then
    # "deb [opts] URI suite comp..." becomes "deb-src [opts] URI suite comp...".
    awk '$1 == "deb" { $1 = "deb-src"; print }' "${one_line_files[@]}"
  fi
  if ((${#deb822_files[@]})); then
    # One stanza at a time; a stanza ends at a blank line or at the end of its file.
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "" && suites != "") {
          opts = signed != "" ? "[signed-by=" signed "] " : ""
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            print "deb-src " opts u[i] " " s[j] (comps != "" ? " " comps : "")
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      FNR == 1 { flush() }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        key = tolower($1); sub(/:$/, "", key)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
        if (key == "types") types = value
        else if (key == "uris") uris = value
        else if (key == "suites") suites = value
        else if (key == "components") comps = value
        else if (key == "signed-by") signed = value
        else if (key == "enabled") enabled = tolower(value)
      }
      END { flush() }
    ' "${deb822_files[@]}"
  fi
} | sort -u
