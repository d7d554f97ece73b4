#!/usr/bin/env bash
# Writes the template of the message catalogue (the English texts of the
# Linux commands) from the sources to the file named, for po/tr.po to follow
# (msgmerge --update po/tr.po FILE) and for the test that no text is left
# untranslated. Usage: po/xgettext.sh OUTPUT.pot
set -euo pipefail
cd "$(dirname "$0")/.."
xgettext --language=C++ --from-code=UTF-8 --keyword=N_ --keyword=NP_:1,2 --keyword=Translate \
  --keyword=TranslatePlural:1,2 --add-comments=TRANSLATORS: --package-name=dorvekap --no-location \
  --msgid-bugs-address="maintainers@users.noreply.c-seed-b4a0f2fc.example" -o "$1" \
  $(find src -name '*.cpp' -o -name '*.h' | sort)
