#!/usr/bin/env bash
# Brings the translation catalogues in line with the texts of the sources: texts new in the
# code are added as unfinished entries, texts gone from the code are dropped. Afterwards, give
# every unfinished entry of quillon_ko.ts its Korean text (Qt Linguist or any editor) and
# remove its type="unfinished"; the English catalogue needs none (the source text is shown).
#
#   scripts/update-translations.sh           updates resources/translations/quillon_*.ts and
#                                            lists the Korean entries still to translate
#   scripts/update-translations.sh --check   changes nothing; fails, listing them, when a
#                                            text of the code has no Korean translation
set -euo pipefail
cd "$(dirname "$0")/.."

sources=(app comm control devmodel diagnosis discovery dormant firmware forms graph options packet widgets)
catalogues=(resources/translations/quillon_en.ts resources/translations/quillon_ko.ts)
korean=resources/translations/quillon_ko.ts

check=false
case "${1:-}" in
--check) check=true ;;
"") ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

for tool in lupdate xmllint; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install qttools5-dev-tools and libxml2-utils" >&2
        exit 2
    fi
done

if $check; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$korean" "$work/quillon_ko.ts"
    korean=$work/quillon_ko.ts
    catalogues=("$korean")
fi

# -I . resolves the project's includes, so texts in classes declared in other folders get
# their class as context; no line numbers, so a catalogue changes only when its texts do.
lupdate -silent -I . -locations none -no-obsolete "${sources[@]}" -ts "${catalogues[@]}"

# Entries whose Korean text is missing: unfinished, or finished but empty.
missing=$(xmllint --xpath \
    '//message[translation[@type="unfinished" or (not(@type) and not(normalize-space()))]]/source' \
    "$korean" 2>/dev/null || true)
if [ -z "$missing" ]; then
    echo "Every text has a Korean translation."
    exit 0
fi
echo "Texts without a Korean translation in resources/translations/quillon_ko.ts:"
sed -e 's#</source>#\n#g' -e 's#<source>#  #g' <<<"$missing" | sed -e '/^[[:space:]]*$/d'
if $check; then
    echo "Run scripts/update-translations.sh and translate them." >&2
    exit 1
fi
