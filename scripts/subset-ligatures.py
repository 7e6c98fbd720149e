"""Cuts a font down to the named ligatures, as a WOFF2 file.

usage: python3 subset-ligatures.py SOURCE OUT.woff2 < names.json

A name is the text a ligature draws from: an icon's name in the icon font
(the text "close" draws the close glyph), or a flag's two regional indicator
letters in a colour emoji font. The subset keeps those characters, the named
ligatures and their glyphs, and no other ligature. Fails, naming them, when a
name has no ligature in the font.
"""
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def ligatures(font):
    """Maps each ligature's text to the glyph it draws."""
    char_of = {glyph: chr(code) for code, glyph in font.getBestCmap().items()}
    found = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for table in lookup.SubTable:
            if lookup.LookupType == 7:
                table = table.ExtSubTable
            for first, ligs in getattr(table, "ligatures", {}).items():
                for lig in ligs:
                    glyphs = [first, *lig.Component]
                    if all(g in char_of for g in glyphs):
                        found["".join(char_of[g] for g in glyphs)] = lig.LigGlyph
    return found


def main():
    source, out = sys.argv[1], sys.argv[2]
    names = sorted(set(json.load(sys.stdin)))
    font = TTFont(source)
    table = ligatures(font)
    missing = [n for n in names if n not in table]
    if missing:
        sys.exit(f"ligatures the font does not hold: {', '.join(missing)}")

    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    # Without this every ligature spelled from the kept letters would stay.
    options.layout_closure = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=[table[n] for n in names], text="".join(names))
    subsetter.subset(font)
    font.flavor = "woff2"
    font.save(out)


if __name__ == "__main__":
    main()
