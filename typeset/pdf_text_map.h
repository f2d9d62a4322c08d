#pragma once

#include <QByteArray>

namespace mivora {

// Makes every character of a PDF that Qt wrote read back as the character that was drawn.
//
// A PDF maps each glyph of an embedded font back to a character (its ToUnicode map), and Qt takes
// the lowest code point that the font draws with that glyph. CJK fonts draw a radical or stroke
// and the ideograph it looks like with one glyph (⻚ and 页, ⽇ and 日), so the radical wins and a
// reader finds no "页" in "第 1 页". The sheet draws no radicals or strokes, so each such entry is
// set back to its unified ideograph. The entries keep their length, so the file's offsets hold.
QByteArray WithIdeographsReadBack(QByteArray pdf);

} // namespace mivora
