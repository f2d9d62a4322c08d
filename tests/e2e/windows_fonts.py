"""Stand-ins for the fonts that Windows 10 and 11 ship, for the Wine test: the two faces of
WenQuanYi Micro Hei (Apache-2.0 or GPL-3+, which allow modified copies under another name), the
proportional one renamed "Microsoft YaHei" (微软雅黑) and the monospaced one "Consolas", each
written as a TrueType file of its own.
    windows_fonts.py WQY_MICROHEI_TTC FOLDER
"""
import sys

from fontTools.ttLib import TTCollection

FAMILY, FULL, UNIQUE, POSTSCRIPT, TYPOGRAPHIC_FAMILY = 1, 4, 3, 6, 16
CHINESE = {0x0404, 0x0804, 0x0C04, 0x1004, 0x1404}


def rename(font, family, chinese):
    for record in font["name"].names:
        if record.nameID in (FAMILY, FULL, TYPOGRAPHIC_FAMILY):
            record.string = chinese if record.platformID == 3 and record.langID in CHINESE else family
        elif record.nameID in (UNIQUE, POSTSCRIPT):
            record.string = family.replace(" ", "")


def main(source, folder):
    collection = TTCollection(source, lazy=True)
    for font, family, chinese in ((collection.fonts[0], "Microsoft YaHei", "微软雅黑"),
                                  (collection.fonts[1], "Consolas", "Consolas")):
        rename(font, family, chinese)
        font.save(f"{folder}/{family}.ttf")


if __name__ == "__main__":
    main(*sys.argv[1:])
