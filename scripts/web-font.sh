#!/usr/bin/env bash
# Writes the browser build's font: WenQuanYi Micro Hei (the window's font) cut down to the characters
# the content's texts use (every .txt and .json file under content/, as the charset tool reads
# them) plus printable ASCII, with Debian's fonttools. Advances are kept, so text lays out as in the
# window and headless. Then the subset is checked: a character of the content that the font has no
# glyph for fails the build, naming the character and the files that use it.
#   scripts/web-font.sh OUT.ttf [CONTENT_DIR]
set -euo pipefail
out="$1"
content="${2:-content}"
source_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
chars="$(mktemp)"
trap 'rm -f "$chars"' EXIT
users="$chars.users"
trap 'rm -f "$chars" "$users"' EXIT
/usr/bin/python3 - "$content" "$chars" "$users" <<'PY'
import json, pathlib, sys
content, out, users_out = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
seen = set(chr(c) for c in range(0x20, 0x7F))
users = {}
for path in sorted(content.rglob('*')):
    if path.suffix in ('.txt', '.json') and path.is_file():
        for c in set(path.read_text(encoding='utf-8', errors='ignore')):
            seen.add(c)
            users.setdefault(c, []).append(str(path.relative_to(content)))
seen = sorted(c for c in seen if c.isprintable() or c == '\u3000')
pathlib.Path(out).write_text(''.join(seen), encoding='utf-8')
pathlib.Path(users_out).write_text(json.dumps(users), encoding='utf-8')
PY
mkdir -p "$(dirname "$out")"
/usr/bin/python3 -m fontTools.subset "$source_font" --font-number=0 --text-file="$chars" --output-file="$out" \
    --layout-features='*' --no-hinting --desubroutinize --name-IDs='*' --notdef-outline --drop-tables+=FFTM
/usr/bin/python3 - "$out" "$chars" "$users" <<'PY'
import json, pathlib, sys
from fontTools.ttLib import TTFont
font, chars, users = TTFont(sys.argv[1]), pathlib.Path(sys.argv[2]).read_text(encoding='utf-8'), json.loads(pathlib.Path(sys.argv[3]).read_text(encoding='utf-8'))
cmap = font.getBestCmap()
# Spaces and marks of layout are drawn without a glyph of their own.
missing = [c for c in chars if ord(c) not in cmap and not c.isspace() and c not in '\u200b\u200c\u200d\ufeff']
for c in missing:
    print(f"web font: no glyph for {c!r} (U+{ord(c):04X}), used in {', '.join(users.get(c, [])[:5])}", file=sys.stderr)
sys.exit(1 if missing else 0)
PY
