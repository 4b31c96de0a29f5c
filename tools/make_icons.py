#!/usr/bin/env python3
"""Draws the menu icons of the two products, in the palette of the window pictures (make_skins.py).

Writes packaging/icons/scalable/<id>.svg and renders it with rsvg-convert to
packaging/icons/<n>x<n>/<id>.png for the hicolor sizes the packages install. Like the window
pictures, the SVG sources and the renderings are committed, so a build needs neither tool;
run this script again after changing a drawing:

    tools/make_icons.py

The drawings use shapes only (no text), so they look the same whatever fonts are installed.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_skins import BODY_BG, GREEN, PRIMARY, TITLE_BG, TITLE_HOVER  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons")
SIZES = (48, 64, 128, 256)
PAGE = "#FFFFFF"
LINE = "#B8C9DC"
ACCENT = "#E0A030"


def tile(body):
    # A rounded tile in the title-bar blue, lighter at the top, with the drawing on it.
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            '<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{TITLE_HOVER}"/><stop offset="1" stop-color="{TITLE_BG}"/>'
            '</linearGradient></defs>'
            '<rect x="12" y="12" width="232" height="232" rx="44" fill="url(#bg)"/>'
            f'{body}</svg>\n')


def check(x, y, s):
    return (f'<circle cx="{x}" cy="{y}" r="{30 * s}" fill="{GREEN}" stroke="{PAGE}" stroke-width="{6 * s}"/>'
            f'<path d="M{x - 14 * s} {y} l{10 * s} {11 * s} l{19 * s} {-22 * s}" fill="none" stroke="{PAGE}" '
            f'stroke-width="{8 * s}" stroke-linecap="round" stroke-linejoin="round"/>')


def halvery():
    # An open grammar book with text lines and a bookmark, and a check mark of a right answer.
    lines = "".join(
        f'<path d="M{x0} {y} h{w}" stroke="{LINE}" stroke-width="7" stroke-linecap="round"/>'
        for y in (104, 126, 148, 170) for x0, w in ((58, 48), (150, 48)))
    return tile(
        f'<path d="M40 72 Q84 58 128 76 Q172 58 216 72 V196 Q172 182 128 200 Q84 182 40 196 Z" fill="{BODY_BG}"/>'
        f'<path d="M128 76 V200" stroke="{LINE}" stroke-width="4"/>'
        f'<path d="M48 78 Q88 66 124 82 V190 Q88 176 48 188 Z" fill="{PAGE}"/>'
        f'<path d="M132 82 Q168 66 208 78 V188 Q168 176 132 190 Z" fill="{PAGE}"/>'
        f'{lines}'
        f'<path d="M176 70 h18 v44 l-9 -8 l-9 8 Z" fill="{ACCENT}"/>'
        + check(184, 184, 1.0))


def quenmoor():
    # Fanned word cards, the front one with a choice list, and a check mark of a right answer.
    def card(angle, fill):
        return (f'<g transform="rotate({angle} 128 150)"><rect x="64" y="58" width="128" height="150" rx="14" '
                f'fill="{fill}" stroke="{LINE}" stroke-width="3"/></g>')
    choices = "".join(
        f'<circle cx="92" cy="{y}" r="8" fill="{PRIMARY if i == 2 else "none"}" stroke="{PRIMARY}" stroke-width="4"/>'
        f'<path d="M108 {y} h{60 - 12 * (i % 2)}" stroke="{LINE}" stroke-width="7" stroke-linecap="round"/>'
        for i, y in enumerate((112, 138, 164, 190)))
    return tile(
        card(-14, BODY_BG) + card(-6, "#E9EEF2") + card(0, PAGE)
        + f'<path d="M84 84 h88" stroke="{TITLE_BG}" stroke-width="10" stroke-linecap="round"/>'
        + choices + check(190, 190, 1.0))


def main():
    icons = {"org.pellacor.halvery": halvery(), "org.pellacor.quenmoor": quenmoor()}
    os.makedirs(os.path.join(ROOT, "scalable"), exist_ok=True)
    for name, drawing in icons.items():
        src = os.path.join(ROOT, "scalable", name + ".svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(drawing)
        for n in SIZES:
            out_dir = os.path.join(ROOT, f"{n}x{n}")
            os.makedirs(out_dir, exist_ok=True)
            subprocess.run(["rsvg-convert", "-w", str(n), "-h", str(n), "-f", "png",
                            "-o", os.path.join(out_dir, name + ".png"), src], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
