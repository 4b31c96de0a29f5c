#!/usr/bin/env python3
"""Draws every picture the windows and the question pages show.

Each picture is written as an SVG source under tools/skins/svg/ (mirroring its place under data/)
and rendered with rsvg-convert; ImageMagick's convert turns the rendering into the file format the
program asks for (.gif, .bmp, .jpg; .png stays as rendered). Both the SVG sources and the rendered
files are committed, so a plain build needs neither tool; run this script again after a change:

    tools/make_skins.py            # rewrite the SVG sources and render every picture
    tools/make_skins.py --list     # print the data/ path of every picture

Skinned pictures are opaque and drawn on the colour of the place they sit on (title bar, window body,
question page), so the 256-colour GIFs keep smooth edges. Window colours for the program to use:
title bar TITLE_BG, window body BODY_BG, question page PAGE_BG (see the palette below).

Button tags of the windows and where they sit ("common" = grammarinterface/common, shared by every
window; a window folder overrides a common picture of the same name). Every button gets four
pictures: <tag>.gif (normal), <tag>-a.gif (mouse over), <tag>-p.gif (pressed), <tag>-d.gif (disabled).

| Tag                 | Picture                         | Folder            | Windows that use the tag |
|---------------------|---------------------------------|-------------------|--------------------------|
| btOk                | text button 确定                | common            | UserRegisterForm, ManageUserForm, RecordDirForm, BackupForm, IeVersionForm, PresetDegreeForm, EditCommentForm, QtSelectionForm, DegreeForm, QtFilterForm, DigestQtForm, ExportQtForm, ImportQtForm, AddBookmarkForm, SearchQtForm, NotFoundWordsForm, WordFreqExportForm |
| btCancel            | text button 取消                | common            | the dialogs above, ModifyQtForm, RemoveBookmarkForm, SearchForm |
| btHelp              | text button 帮助                | common            | ManageUserForm, RecordDirForm, QtFilterForm, DigestQtForm, ImportQtForm, SearchQtForm |
| btReturn            | text button 返回                | common            | BoardForm, ImportQtForm, ErrorImportFormatForm, WordFreqForm |
| btBrowse            | text button 浏览...             | common            | ImportQtForm |
| btDigest            | text button 摘录错题            | common            | BoardForm |
| btDelete            | text button 删除                | common            | RemoveBookmarkForm |
| btSearch            | text button 查找                | common            | SearchForm |
| btSave              | text button 保存                | common            | ModifyQtForm |
| btView, btExport    | text buttons 看题, 导出         | common            | WordFreqForm (when skinned) |
| btImport, btFormat  | text buttons 重导入, 格式说明   | common            | ErrorImportFormatForm (when skinned) |
| btWinClose          | title-bar button, cross         | common            | every dialog with a close box, PlayLessonForm |
| btWinMin            | title-bar button, bar           | common            | PlayLessonForm |
| btWinMax            | title-bar button, square        | common            | PlayLessonForm |
| btWinNormal         | title-bar button, two squares   | common            | PlayLessonForm (shares btWinMax's place) |
| btWinHelp           | title-bar button, question mark | common            | PlayLessonForm |
| btClose             | title-bar button, cross         | GrammarGuideForm  | GrammarGuideForm, TolvexMainForm (both use the folder GrammarGuideForm) |
| btMinimize          | title-bar button, bar           | GrammarGuideForm  | main windows |
| btHelp              | title-bar button, question mark | GrammarGuideForm  | main windows (the dialogs' btHelp is the common text button) |
| btPrev, btNext      | tool buttons, arrows            | GrammarGuideForm  | grammar guide history |
| btMark              | tool button, highlighter        | GrammarGuideForm  | mark the selected text |
| btRemovePageMarks   | tool button, eraser             | GrammarGuideForm  | remove the marks of the shown point |
| btSearchInPage      | tool button, page + magnifier   | GrammarGuideForm  | find in the shown document |
| btToTree            | tool button, tree + arrow       | GrammarGuideForm  | locate the shown point in the tree |
| btSearchInGrammar   | text button 查找 (small)        | GrammarGuideForm  | search all grammar documents |
| btPanSearch         | tool button, magnifier + arrow  | GrammarGuideForm  | look a word up in other programs |
| btDeleteBook        | text button 删除题库            | GrammarGuideForm  | catalogue panel |
| btSearchInQt        | text button 查找题目            | GrammarGuideForm  | catalogue panel |

Other pictures:

| File (under grammarinterface/)                | What | Used by |
|-----------------------------------------------|------|---------|
| common/radio.gif, -s, -d, -ds                 | radio image: normal, selected, disabled, disabled+selected | every CRadioGroup (ImgOpMode, ImgOpRange, ImgOpSearchMode, export options...) |
| common/checkbox.gif, -s, -d, -ds              | check box image, same four states | every CCheckboxGroup (practice window, selection and search dialogs) |
| GrammarGuideForm/rbDir.bmp, rbDir-s.bmp       | function selector image 语法目录 (per-button radio pictures) | ImgOpFunction of the mode-5 main window |
| GrammarGuideForm/rbProblems.bmp, -s.bmp       | function selector image 习题目录 | ImgOpFunction |
| GrammarGuideForm/imgDelete.gif                | small waste-bin beside the delete-book hint | imgDelete |
| GrammarGuideForm/background.jpg, dirpanel.jpg, qtpanel.jpg | main window background (1024 x 768) and plain panel fills larger than any panel | main windows |
| grammarguideform/smallbackground.JPG, smalldirpanel.jpg, smallqtpanel.jpg | the same for the 600-pixel layout, in the folder spelled as the program loads them and again in GrammarGuideForm | ChangeTo600 |
| ChoiceQtForm/0.gif ... 9.gif                  | degree marks, 14 x 21 | question page degree icons |
| BoardForm/img100.gif, imgHappyDog.gif, imgWhyDog.gif, imgdog.gif | score pictures, 96 x 96 | BoardForm |

Question page pictures, beside each product's blank quiz page (grammarguide/ in mode 5,
localwebpage/ in mode 6): right.bmp, wrong.bmp (marks of this pass), blackright.bmp, blackwrong.bmp
(marks of earlier answers), showanswer.gif, grammarpoint.gif, savesample.gif, delete.bmp, modify.png,
savesentence.jpg (the action icons of a question, at the sizes the page markup gives them).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
SVG_DIR = os.path.join(ROOT, "tools", "skins", "svg")

# Palette: calm blue-grey with one warm accent for warnings.
TITLE_BG = "#2E5E7E"
TITLE_HOVER = "#41769B"
TITLE_PRESSED = "#234A64"
TITLE_GLYPH = "#FFFFFF"
TITLE_GLYPH_OFF = "#7F9DB3"
CLOSE_HOVER = "#C2554B"
CLOSE_PRESSED = "#9C4038"
BODY_BG = "#F3F6F9"
PAGE_BG = "#F8F8F8"
PRIMARY = "#3A7CA5"
PRIMARY_HOVER = "#4A8DB8"
PRIMARY_PRESSED = "#2B5F80"
BORDER = "#9DB2C3"
INK = "#2E5E7E"
OFF_FILL = "#E9EEF2"
OFF_BORDER = "#C9D3DB"
OFF_INK = "#A9B6C0"
TOOL_HOVER = "#E0EBF3"
TOOL_PRESSED = "#CCDDEA"
GREEN = "#2E8B57"
RED = "#C0392B"
GREY_MARK = "#5A5A5A"
FONT = "Noto Sans CJK SC"

COMMON = "common/files/grammarinterface/common"
MAIN = "common/files/grammarinterface/GrammarGuideForm"
MAIN_SMALL = "common/files/grammarinterface/grammarguideform"
DEGREES = "common/files/grammarinterface/ChoiceQtForm"
BOARD = "common/files/grammarinterface/BoardForm"
PAGE_DIRS = ("halvery/files/grammarguide", "quenmoor/files/localwebpage")

STATES = ("", "-a", "-p", "-d")

pictures = []  # (path under data/, svg text)


def add(path, svg):
    pictures.append((path, svg))


def svg(w, h, body, bg=None):
    # The matte is the colour of the place the picture sits on. Formats without transparency are
    # drawn on it; a GIF is left transparent where the drawing leaves it uncovered, with its
    # soft edges blended into the matte, so it also fits a slightly different background.
    back = f'<rect id="matte" width="{w}" height="{h}" fill="{bg}"/>' if bg else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{back}{body}</svg>\n')


def text(x, y, s, size, fill, weight=500, anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}">{s}</text>')


# ---- buttons -------------------------------------------------------------------------------

def text_button(caption, primary, w, h=28, size=14):
    """Four states of a rounded text button on the window body."""
    if primary:
        looks = {"": (PRIMARY, PRIMARY, "#FFFFFF"), "-a": (PRIMARY_HOVER, PRIMARY_HOVER, "#FFFFFF"),
                 "-p": (PRIMARY_PRESSED, PRIMARY_PRESSED, "#FFFFFF"), "-d": (OFF_FILL, OFF_BORDER, OFF_INK)}
    else:
        looks = {"": ("#FFFFFF", BORDER, INK), "-a": ("#EAF2F8", PRIMARY, INK),
                 "-p": (TOOL_PRESSED, PRIMARY_PRESSED, INK), "-d": (OFF_FILL, OFF_BORDER, OFF_INK)}
    out = {}
    for state, (fill, stroke, ink) in looks.items():
        dy = 1 if state == "-p" else 0
        body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="4" fill="{fill}" '
                f'stroke="{stroke}"/>' + text(w / 2, h / 2 + size * 0.36 + dy, caption, size, ink))
        out[state] = svg(w, h, body, BODY_BG)
    return out


def glyph_button(glyph, w, h, bg, looks):
    """Four states of an icon button; looks maps state -> (fill or None, glyph colour)."""
    out = {}
    for state, (fill, ink) in looks.items():
        plate = f'<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="3" fill="{fill}"/>' if fill else ""
        out[state] = svg(w, h, plate + glyph(ink), bg)
    return out


def title_looks(close=False):
    return {"": (None, TITLE_GLYPH), "-a": (CLOSE_HOVER if close else TITLE_HOVER, TITLE_GLYPH),
            "-p": (CLOSE_PRESSED if close else TITLE_PRESSED, TITLE_GLYPH), "-d": (None, TITLE_GLYPH_OFF)}


def tool_looks():
    return {"": (None, PRIMARY), "-a": (TOOL_HOVER, PRIMARY_PRESSED), "-p": (TOOL_PRESSED, PRIMARY_PRESSED),
            "-d": (None, OFF_INK)}


def g_close(c):
    return (f'<path d="M6 6 L14 14 M14 6 L6 14" stroke="{c}" stroke-width="1.8" '
            f'stroke-linecap="round"/>')


def g_min(c):
    return f'<path d="M5.5 13.5 H14.5" stroke="{c}" stroke-width="1.8" stroke-linecap="round"/>'


def g_max(c):
    return f'<rect x="5.5" y="5.5" width="9" height="9" fill="none" stroke="{c}" stroke-width="1.6"/>'


def g_normal(c):
    return (f'<rect x="5" y="8" width="7" height="7" fill="none" stroke="{c}" stroke-width="1.5"/>'
            f'<path d="M8 8 V5 H15 V12 H12" fill="none" stroke="{c}" stroke-width="1.5"/>')


def g_help(c):
    return text(10, 15, "?", 14, c, weight=700)


def g_arrow(left):
    def draw(c):
        d = "M17 13 H9 M12.5 8.5 L8 13 L12.5 17.5" if left else "M9 13 H17 M13.5 8.5 L18 13 L13.5 17.5"
        return (f'<path d="{d}" fill="none" stroke="{c}" stroke-width="2.2" stroke-linecap="round" '
                f'stroke-linejoin="round"/>')
    return draw


def g_mark(c):
    # A highlighter over a coloured stroke of text.
    return (f'<path d="M6 20 H21" stroke="#E0A526" stroke-width="3" stroke-linecap="round" opacity="0.9"/>'
            f'<path d="M10 15.5 L17.5 5.5 L20.5 8 L13 18 L9.5 18.5 Z" fill="none" stroke="{c}" '
            f'stroke-width="1.7" stroke-linejoin="round"/>')


def g_eraser(c):
    return (f'<path d="M7 17 L15 7 L21 12 L14.5 20 H9.5 Z" fill="none" stroke="{c}" stroke-width="1.7" '
            f'stroke-linejoin="round"/><path d="M11 12 L17 17" stroke="{c}" stroke-width="1.7"/>'
            f'<path d="M14.5 20 H21" stroke="{c}" stroke-width="1.5" stroke-linecap="round"/>')


def g_page_search(c):
    return (f'<path d="M7 5 H15 L19 9 V21 H7 Z" fill="none" stroke="{c}" stroke-width="1.5" '
            f'stroke-linejoin="round"/><circle cx="12.5" cy="13.5" r="3" fill="none" stroke="{c}" '
            f'stroke-width="1.6"/><path d="M14.8 15.8 L17.5 18.5" stroke="{c}" stroke-width="1.8" '
            f'stroke-linecap="round"/>')


def g_to_tree(c):
    return (f'<rect x="5" y="5" width="6" height="4" rx="1" fill="{c}"/>'
            f'<rect x="12" y="11" width="6" height="4" rx="1" fill="none" stroke="{c}" stroke-width="1.4"/>'
            f'<rect x="12" y="17" width="6" height="4" rx="1" fill="none" stroke="{c}" stroke-width="1.4"/>'
            f'<path d="M8 9 V19 H12 M8 13 H12" fill="none" stroke="{c}" stroke-width="1.4"/>'
            f'<path d="M20.5 13 H23 M20.5 19 H23" stroke="#E0A526" stroke-width="2" stroke-linecap="round"/>')


def g_pan_search(c):
    # A magnifier in front of another program's window.
    return (f'<rect x="9.5" y="4.5" width="12" height="10" rx="1.5" fill="none" stroke="{c}" stroke-width="1.3"/>'
            f'<path d="M9.5 7.5 H21.5" stroke="{c}" stroke-width="1.3"/>'
            f'<circle cx="9.5" cy="15.5" r="4.2" fill="{BODY_BG}" stroke="{c}" stroke-width="1.8"/>'
            f'<path d="M12.6 18.6 L16 22" stroke="{c}" stroke-width="2.2" stroke-linecap="round"/>')


def add_button(folder, tag, states):
    for state in STATES:
        add(f"{folder}/{tag}{state}.gif", states[state])


def buttons():
    for tag, caption, primary, w in (
            ("btOk", "确定", True, 76), ("btCancel", "取消", False, 76), ("btHelp", "帮助", False, 76),
            ("btReturn", "返回", False, 76), ("btBrowse", "浏览...", False, 76),
            ("btDigest", "摘录错题", True, 96), ("btDelete", "删除", True, 76),
            ("btSearch", "查找", True, 76), ("btSave", "保存", True, 76), ("btView", "看题", True, 76),
            ("btExport", "导出", False, 76), ("btImport", "重导入", True, 76),
            ("btFormat", "格式说明", False, 96)):
        add_button(COMMON, tag, text_button(caption, primary, w))
    for tag, glyph in (("btWinMin", g_min), ("btWinMax", g_max), ("btWinNormal", g_normal),
                       ("btWinHelp", g_help)):
        add_button(COMMON, tag, glyph_button(glyph, 20, 20, TITLE_BG, title_looks()))
    add_button(COMMON, "btWinClose", glyph_button(g_close, 20, 20, TITLE_BG, title_looks(close=True)))

    add_button(MAIN, "btClose", glyph_button(g_close, 20, 20, TITLE_BG, title_looks(close=True)))
    add_button(MAIN, "btMinimize", glyph_button(g_min, 20, 20, TITLE_BG, title_looks()))
    add_button(MAIN, "btHelp", glyph_button(g_help, 20, 20, TITLE_BG, title_looks()))
    for tag, glyph in (("btPrev", g_arrow(True)), ("btNext", g_arrow(False)), ("btMark", g_mark),
                       ("btRemovePageMarks", g_eraser), ("btSearchInPage", g_page_search),
                       ("btToTree", g_to_tree), ("btPanSearch", g_pan_search)):
        add_button(MAIN, tag, glyph_button(glyph, 26, 26, BODY_BG, tool_looks()))
    add_button(MAIN, "btSearchInGrammar", text_button("查找", True, 52, 26, 13))
    add_button(MAIN, "btDeleteBook", text_button("删除题库", False, 88))
    add_button(MAIN, "btSearchInQt", text_button("查找题目", False, 88))


# ---- radio, check box, function selector ---------------------------------------------------

def radios_and_checkboxes():
    for name, on, off in (("radio", False, False), ("radio-s", True, False), ("radio-d", False, True),
                          ("radio-ds", True, True)):
        ring = OFF_BORDER if off else PRIMARY
        fill = OFF_FILL if off else "#FFFFFF"
        dot = f'<circle cx="8" cy="8" r="3.4" fill="{OFF_INK if off else PRIMARY}"/>' if on else ""
        add(f"{COMMON}/{name}.gif",
            svg(16, 16, f'<circle cx="8" cy="8" r="6.5" fill="{fill}" stroke="{ring}" stroke-width="1.3"/>'
                + dot, BODY_BG))
    for name, on, off in (("checkbox", False, False), ("checkbox-s", True, False),
                          ("checkbox-d", False, True), ("checkbox-ds", True, True)):
        edge = OFF_BORDER if off else PRIMARY
        if on:
            fill = OFF_BORDER if off else PRIMARY
            body = (f'<rect x="1.5" y="1.5" width="13" height="13" rx="2.5" fill="{fill}" stroke="{edge}"/>'
                    '<path d="M4.5 8.2 L7 10.8 L11.8 5.3" fill="none" stroke="#FFFFFF" stroke-width="1.9" '
                    'stroke-linecap="round" stroke-linejoin="round"/>')
        else:
            fill = OFF_FILL if off else "#FFFFFF"
            body = f'<rect x="1.5" y="1.5" width="13" height="13" rx="2.5" fill="{fill}" stroke="{edge}"/>'
        add(f"{COMMON}/{name}.gif", svg(16, 16, body, BODY_BG))

    # The function selector of the grammar main window: per-button pictures, BMP as looked up.
    for tag, caption, icon in (("rbDir", "语法目录", "book"), ("rbProblems", "习题目录", "list")):
        for suffix, selected in (("", False), ("-s", True)):
            fill, ink = (PRIMARY, "#FFFFFF") if selected else ("#FFFFFF", INK)
            if icon == "book":
                mark = (f'<path d="M14 9 H20 Q22 9 22 11 V21 H16 Q14 21 14 19 Z M22 11 Q22 9 24 9 H30 V19 '
                        f'Q30 21 28 21 H22" fill="none" stroke="{ink}" stroke-width="1.4"/>')
            else:
                mark = "".join(f'<rect x="14" y="{y}" width="3" height="3" fill="{ink}"/>'
                               f'<path d="M19.5 {y + 1.5} H30" stroke="{ink}" stroke-width="1.5"/>'
                               for y in (9, 14, 19))
            body = (f'<rect x="0.5" y="0.5" width="119" height="29" rx="4" fill="{fill}" stroke="{PRIMARY}"/>'
                    + mark + text(74, 20, caption, 14, ink))
            add(f"{MAIN}/{tag}{suffix}.bmp", svg(120, 30, body, BODY_BG))

    add(f"{MAIN}/imgDelete.gif", svg(16, 16, trash(RED, 0.9), BODY_BG))


# ---- window backgrounds --------------------------------------------------------------------

def backgrounds():
    def window(w, h):
        return svg(w, h, f'<rect width="{w}" height="30" fill="{TITLE_BG}"/>'
                   f'<rect y="30" width="{w}" height="2" fill="#5C87A5"/>'
                   f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{TITLE_BG}"/>',
                   BODY_BG)

    # Panels are plain: the windows size their panels themselves and show the picture unscaled
    # (clipped, or centred), so a flat picture larger than any panel never shows an edge.
    def panel(w, h):
        return svg(w, h, "", "#FFFFFF")

    add(f"{MAIN}/background.jpg", window(1024, 768))
    add(f"{MAIN}/dirpanel.jpg", panel(320, 740))
    add(f"{MAIN}/qtpanel.jpg", panel(740, 740))
    # The 600-pixel layout's images: the program names their folder in lower case, while the
    # buttons use "GrammarGuideForm"; file names are case-sensitive here, so both folders get them.
    for folder, ext in ((MAIN_SMALL, "JPG"), (MAIN, "jpg")):
        add(f"{folder}/smallbackground.{ext}", window(1024, 600))
        add(f"{folder}/smalldirpanel.jpg", panel(320, 572))
        add(f"{folder}/smallqtpanel.jpg", panel(740, 572))


# ---- degree marks and score pictures -------------------------------------------------------

DEGREE_COLOURS = ("#8FA3B1", "#5E9FC9", "#4AA3A0", "#63A65A", "#93AD3F",
                  "#C9A227", "#D98B2B", "#D9702E", "#CC5430", "#B53A2E")


def degrees():
    for d, colour in enumerate(DEGREE_COLOURS):
        body = (f'<rect x="0.5" y="2.5" width="13" height="16" rx="3" fill="{colour}"/>'
                + text(7, 15.2, str(d), 12, "#FFFFFF", weight=700))
        add(f"{DEGREES}/{d}.gif", svg(14, 21, body, PAGE_BG))


def dog(mood):
    """A friendly dog face; mood is happy, why or sad."""
    fur, ear, ink = "#E6BE86", "#9C6B3C", "#3B2A1E"
    parts = [f'<ellipse cx="24" cy="40" rx="11" ry="20" fill="{ear}" transform="rotate(20 24 40)"/>',
             f'<ellipse cx="72" cy="40" rx="11" ry="20" fill="{ear}" transform="rotate(-20 72 40)"/>',
             f'<circle cx="48" cy="52" r="30" fill="{fur}"/>',
             '<ellipse cx="48" cy="64" rx="15" ry="11" fill="#F6E3C4"/>',
             f'<ellipse cx="48" cy="58" rx="5" ry="3.6" fill="{ink}"/>']
    if mood == "happy":
        parts += [f'<path d="M34 46 Q38 41 42 46 M54 46 Q58 41 62 46" fill="none" stroke="{ink}" '
                  'stroke-width="2.4" stroke-linecap="round"/>',
                  f'<path d="M40 66 Q48 74 56 66" fill="none" stroke="{ink}" stroke-width="2.2" '
                  'stroke-linecap="round"/>',
                  '<path d="M45 70 Q48 79 51 70 Z" fill="#E0686A"/>']
    elif mood == "why":
        parts += [f'<circle cx="38" cy="46" r="3.2" fill="{ink}"/><circle cx="58" cy="46" r="3.2" fill="{ink}"/>',
                  f'<path d="M42 69 H54" stroke="{ink}" stroke-width="2.2" stroke-linecap="round"/>',
                  text(82, 26, "?", 24, PRIMARY, weight=700)]
    else:
        parts += [f'<circle cx="38" cy="47" r="3" fill="{ink}"/><circle cx="58" cy="47" r="3" fill="{ink}"/>',
                  f'<path d="M33 42 L42 39 M63 42 L54 39" stroke="{ink}" stroke-width="2" stroke-linecap="round"/>',
                  f'<path d="M40 71 Q48 64 56 71" fill="none" stroke="{ink}" stroke-width="2.2" '
                  'stroke-linecap="round"/>',
                  f'<path d="M37 52 Q34.5 58 37 60 Q39.5 58 37 52 Z" fill="#6FA8DC"/>']
    return svg(96, 96, "".join(parts), BODY_BG)


def board():
    star = ("M48 8 L58 32 L84 34 L64 51 L70 77 L48 63 L26 77 L32 51 L12 34 L38 32 Z")
    add(f"{BOARD}/img100.gif",
        svg(96, 96, f'<path d="{star}" fill="#F2C14E" stroke="#D9A23A" stroke-width="2" '
            'stroke-linejoin="round"/>' + text(48, 56, "100", 18, "#8A5A12", weight=700), BODY_BG))
    add(f"{BOARD}/imgHappyDog.gif", dog("happy"))
    add(f"{BOARD}/imgWhyDog.gif", dog("why"))
    add(f"{BOARD}/imgdog.gif", dog("sad"))


# ---- question page pictures ----------------------------------------------------------------

def trash(c, scale=1.0):
    return (f'<g transform="scale({scale})"><path d="M3 4.5 H14 M6.5 4.5 V3 H10.5 V4.5" fill="none" '
            f'stroke="{c}" stroke-width="1.4" stroke-linecap="round"/>'
            f'<path d="M4.5 6 H12.5 L11.8 15 H5.2 Z" fill="none" stroke="{c}" stroke-width="1.4" '
            f'stroke-linejoin="round"/><path d="M7.3 8 V13 M9.7 8 V13" stroke="{c}" stroke-width="1.1"/></g>')


def page_pictures():
    check = '<path d="M3 8 L6.3 11.3 L12.3 4.3" fill="none" stroke="{}" stroke-width="2.2" ' \
            'stroke-linecap="round" stroke-linejoin="round"/>'
    cross = '<path d="M4 4 L11 11 M11 4 L4 11" fill="none" stroke="{}" stroke-width="2.2" ' \
            'stroke-linecap="round"/>'
    items = {
        "right.bmp": svg(15, 15, check.format(GREEN), PAGE_BG),
        "wrong.bmp": svg(15, 15, cross.format(RED), PAGE_BG),
        "blackright.bmp": svg(15, 15, check.format(GREY_MARK), PAGE_BG),
        "blackwrong.bmp": svg(15, 15, cross.format(GREY_MARK), PAGE_BG),
        # 看答案: an eye.
        "showanswer.gif": svg(16, 16, f'<path d="M1.5 8 Q8 1.5 14.5 8 Q8 14.5 1.5 8 Z" fill="#FFFFFF" '
                              f'stroke="{PRIMARY}" stroke-width="1.4"/><circle cx="8" cy="8" r="2.6" '
                              f'fill="{PRIMARY}"/>', PAGE_BG),
        # 本题相应语法知识: an open book.
        "grammarpoint.gif": svg(14, 15, '<path d="M1.5 3.5 Q4.5 2.5 7 4 Q9.5 2.5 12.5 3.5 V12.5 '
                                'Q9.5 11.5 7 13 Q4.5 11.5 1.5 12.5 Z" fill="#FFFFFF" stroke="#2F8C86" '
                                'stroke-width="1.3" stroke-linejoin="round"/><path d="M7 4 V13" '
                                'stroke="#2F8C86" stroke-width="1.1"/>', PAGE_BG),
        # 摘录题目: a card with a plus.
        "savesample.gif": svg(14, 15, f'<rect x="1.5" y="1.5" width="11" height="12" rx="1.5" '
                              f'fill="#FFFFFF" stroke="{PRIMARY}" stroke-width="1.3"/>'
                              f'<path d="M7 4.5 V10.5 M4 7.5 H10" stroke="{PRIMARY}" stroke-width="1.6" '
                              'stroke-linecap="round"/>', PAGE_BG),
        # 删除本题: a waste bin.
        "delete.bmp": svg(15, 15, trash(RED, 0.9), PAGE_BG),
        # 编辑本题: a pencil, with a transparent background.
        "modify.png": svg(16, 16, '<path d="M3 13 L3.6 10.2 L10.8 3 L13 5.2 L5.8 12.4 Z" fill="#F4D58D" '
                          'stroke="#B07A12" stroke-width="1.2" stroke-linejoin="round"/>'
                          '<path d="M9.6 4.2 L11.8 6.4" stroke="#B07A12" stroke-width="1.1"/>'
                          '<path d="M3 13 L3.6 10.2 L5.8 12.4 Z" fill="#5A4630"/>'),
        # 摘录题目句子: a speech bubble with lines.
        "savesentence.jpg": svg(14, 15, '<path d="M1.5 2.5 H12.5 V10 H6 L3.5 12.8 V10 H1.5 Z" '
                                'fill="#FFFFFF" stroke="#8E5EA2" stroke-width="1.3" stroke-linejoin="round"/>'
                                '<path d="M4 5 H10 M4 7.5 H8.5" stroke="#8E5EA2" stroke-width="1.2"/>',
                                PAGE_BG),
    }
    for folder in PAGE_DIRS:
        for name, drawing in items.items():
            add(f"{folder}/{name}", drawing)


def build_list():
    pictures.clear()
    buttons()
    radios_and_checkboxes()
    backgrounds()
    degrees()
    board()
    page_pictures()
    return pictures


# ---- rendering -----------------------------------------------------------------------------

def convert_args(path):
    ext = os.path.splitext(path)[1].lower()
    if ext == ".gif":
        return ["+dither", "-colors", "256"]
    if ext == ".bmp":
        return ["-alpha", "off", "-type", "TrueColor"]
    if ext == ".jpg":
        return ["-alpha", "off", "-quality", "95", "-sampling-factor", "1x1"]
    raise ValueError(path)


def render(rel, drawing, scratch):
    src = os.path.join(SVG_DIR, os.path.splitext(rel)[0] + ".svg")
    os.makedirs(os.path.dirname(src), exist_ok=True)
    with open(src, "w", encoding="utf-8") as f:
        f.write(drawing)
    out = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    if out.endswith(".png"):
        subprocess.run(["rsvg-convert", "-f", "png", "-o", out, src], check=True)
        return
    png = os.path.join(scratch, "picture.png")
    subprocess.run(["rsvg-convert", "-f", "png", "-o", png, src], check=True)
    matte = re.search(r'<rect id="matte"[^>]*fill="([^"]+)"/>', drawing)
    if out.endswith(".gif") and matte:
        # Alpha of the drawing alone, cut at one half: the GIF's transparent pixels.
        bare = os.path.join(scratch, "bare.svg")
        with open(bare, "w", encoding="utf-8") as f:
            f.write(drawing.replace(matte.group(0), ""))
        alpha = os.path.join(scratch, "alpha.png")
        subprocess.run(["rsvg-convert", "-f", "png", "-o", alpha, bare], check=True)
        subprocess.run(["convert", png, "-alpha", "off", "(", alpha, "-alpha", "extract", "-threshold", "50%",
                        ")", "-compose", "CopyOpacity", "-composite", "+dither", "-colors", "255",
                        "-strip", out], check=True)
        return
    fmt = "BMP3:" if out.lower().endswith(".bmp") else ""
    subprocess.run(["convert", png] + convert_args(out) + ["-strip", fmt + out], check=True)


def main(argv):
    build_list()
    if "--list" in argv:
        for rel, _ in pictures:
            print(rel)
        return 0
    for tool in ("rsvg-convert", "convert"):
        if not shutil.which(tool):
            print(f"make_skins: {tool} is missing (Debian packages librsvg2-bin, imagemagick)", file=sys.stderr)
            return 1
    if os.path.isdir(SVG_DIR):
        shutil.rmtree(SVG_DIR)
    with tempfile.TemporaryDirectory() as scratch:
        for rel, drawing in pictures:
            render(rel, drawing, scratch)
    print(f"make_skins: {len(pictures)} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
