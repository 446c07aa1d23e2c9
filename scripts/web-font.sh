#!/usr/bin/env bash
# Writes the browser build's font: WenQuanYi Micro Hei (the window's font) cut down to the characters
# the content's texts use (every .txt and .json file under content/, as the charset tool reads
# them) plus printable ASCII, with Debian's fonttools. Advances are kept, so text lays out as in the
# window and headless.
#   scripts/web-font.sh OUT.ttf [CONTENT_DIR]
set -euo pipefail
out="$1"
content="${2:-content}"
source_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
chars="$(mktemp)"
trap 'rm -f "$chars"' EXIT
/usr/bin/python3 - "$content" "$chars" <<'PY'
import pathlib, sys
content, out = pathlib.Path(sys.argv[1]), sys.argv[2]
seen = set(chr(c) for c in range(0x20, 0x7F))
for path in sorted(content.rglob('*')):
    if path.suffix in ('.txt', '.json') and path.is_file():
        seen.update(path.read_text(encoding='utf-8', errors='ignore'))
seen = sorted(c for c in seen if c.isprintable() or c == '\u3000')
pathlib.Path(out).write_text(''.join(seen), encoding='utf-8')
PY
mkdir -p "$(dirname "$out")"
/usr/bin/python3 -m fontTools.subset "$source_font" --font-number=0 --text-file="$chars" --output-file="$out" \
    --layout-features='*' --no-hinting --desubroutinize --name-IDs='*' --notdef-outline
