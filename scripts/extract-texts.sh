#!/usr/bin/env bash
# Gathers the texts the game shows into po/zalvoria.pot and merges them into every
# po/<code>.po (msgmerge; a text whose English changed comes back marked fuzzy for its
# translator):
# - xgettext over T("...") and TN("...", "...", n), and over the texts the scenes hand the
#   kit's builders: a label's text (MakeLabel, AddLabel), a button's or tab's caption
#   (MakeButton, MakeTab), a header's title (MakeHeader), and the scenes' own notices and
#   name panels (MakeNotice, MakeNameEntry);
# - the texts a behaviour sets whole on a label or a field ("label->text = "...";",
#   "text = on ? "..." : "...";", "placeholder = "...";"), which no keyword reaches: they are
#   written out as T("...") first. A text built with "+" is no key (T and Fill build those,
#   and xgettext finds their T);
# - the shipped sets' titles, from their settings (assets/sets/*/*.json);
# - the texts listed in po/listed-texts.txt (names the scenes keep in tables), each of which
#   must still be in the sources.
# Left out, as nothing to translate: texts without a letter ("0", ", ", the arrows), the pieces
# of a text built with "+" elsewhere (beginning or ending with a blank), addresses and the
# game's name.
#   scripts/extract-texts.sh           rewrites po/zalvoria.pot and merges every po/<code>.po
#   scripts/extract-texts.sh --check   exit 1 when po/zalvoria.pot is not what the sources give
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The engine shows no text of its own, but for the words a voice reads for a sum's signs.
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' | grep -vE '^src/(server|platform)/')
sources+=(src/platform/services/language.cpp)

# The whole-text assignments, as T("...") lines.
grep -hE '(->|\.)(text|placeholder) = [^+;]*"[^+]*;' "${sources[@]}" | grep -vE '\<(T|TN|Fill)\(' |
  grep -oE '"([^"\\]|\\.)*"' |
  sed -E 's/^(.*)$/T(\1);/' >"$work/assigned.cpp" || true

# The shipped sets' titles, from their settings beside them (assets/sets/*/*.json).
for config in $(git ls-files 'assets/sets/*.json'); do
  grep -oE '"title": *"([^"\\]|\\.)*"' "$config" | sed -E 's/^"title": *(.*)$/T(\1);/'
done >>"$work/assigned.cpp"

# The listed texts, each checked against the sources.
mapfile -t all_sources < <(git ls-files 'src/*.cpp' 'src/*.h')
while IFS= read -r text; do
  [[ -z $text || $text == \#* ]] && continue
  if ! grep -qF "\"$text\"" "${all_sources[@]}"; then
    echo "po/listed-texts.txt: \"$text\" is in no source any more" >&2
    exit 1
  fi
  printf 'T("%s");\n' "$text" >>"$work/assigned.cpp"
done <po/listed-texts.txt

# A builder's text comes after its parent, name and box. xgettext counts the commas of a box
# written in braces ({{0, y}, {w, h}}) as arguments too, so the text is looked for in the
# places such a box can push it to; the name (third) is the only other quoted text there.
builder_keywords=()
for builder in MakeLabel MakeButton MakeTab; do
  for place in 5 6 7 8; do
    builder_keywords+=("--keyword=$builder:$place")
  done
done

xgettext --language=C++ --from-code=UTF-8 --no-location --sort-output \
  --package-name=zalvoria --msgid-bugs-address= \
  --keyword= --keyword=T --keyword=TN:1,2 \
  "${builder_keywords[@]}" --keyword=AddLabel:2 --keyword=MakeHeader:3 \
  --keyword=MakeNotice:4 --keyword=MakeNameEntry:4 \
  -o "$work/first.pot" "${sources[@]}" "$work/assigned.cpp" 2>"$work/xgettext.log" || {
  cat "$work/xgettext.log" >&2
  exit 1
}
# A notice's text is its second quoted text; xgettext takes one text of a call per keyword.
xgettext --language=C++ --from-code=UTF-8 --no-location --keyword= --keyword=MakeNotice:5 \
  -o "$work/second.pot" "${sources[@]}"
msgcat --use-first --no-location -o "$work/all.pot" "$work/first.pot" "$work/second.pot"
msggrep --msgid -E -e '[[:alpha:]]' -o "$work/lettered.pot" "$work/all.pot"
msggrep --invert-match --msgid -E -e '^ | $|^[a-z]+://|^Zalvoria$|^x[0-9]+$' --sort-output \
  -o "$work/zalvoria.pot" "$work/lettered.pot"
# The header's creation date changes at every run; the template keeps none.
sed -i '/^"POT-Creation-Date:/d' "$work/zalvoria.pot"

if [[ ${1:-} == --check ]]; then
  if ! cmp -s "$work/zalvoria.pot" po/zalvoria.pot; then
    echo "po/zalvoria.pot is not what the sources give; run scripts/extract-texts.sh" >&2
    diff -u po/zalvoria.pot "$work/zalvoria.pot" | head -40 >&2 || true
    exit 1
  fi
  exit 0
fi
mkdir -p po
cp "$work/zalvoria.pot" po/zalvoria.pot
for po in po/*.po; do
  [[ -e $po ]] || continue
  msgmerge --quiet --update --backup=none --no-location --sort-output "$po" po/zalvoria.pot
done
echo "po/zalvoria.pot: $(grep -c '^msgid "[^"]' po/zalvoria.pot) texts"
