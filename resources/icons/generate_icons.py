#!/usr/bin/env python3
"""Writes the editor's SVG icons into this folder: python3 resources/icons/generate_icons.py

Every icon is drawn on a 24 x 24 grid in one style: a dark outline of 1.5 pixels with round
ends, white or light fills, and a few accent colours. The twelve brush icons show the brush
footprints pixel for pixel (see platform/image/XANMMIHelperRGBA.h): each footprint pixel is a
3 x 3 square on a 7 x 7 grid, with y up as in the picture.
"""

import os

INK = "#2b2b2b"
PAPER = "#ffffff"
LIGHT = "#e4e8ee"
BLUE = "#2f6fd0"
RED = "#d0402f"
YELLOW = "#e8b020"
GREEN = "#3a9a4a"
GREY = "#8a8f96"
CHECK = "#c4c9d0"  # the darker squares of a transparency checkerboard

def st(width=1.5):
    """The outline of the style, of that width."""
    return f'stroke="{INK}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


STROKE = st()


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" '
            'viewBox="0 0 24 24">\n' + body.strip() + '\n</svg>\n')


def footprint(cells):
    """A 7 x 7 grid of 3-pixel cells; cells are (dx, dy) with y up, (0, 0) the pointed pixel."""
    parts = [f'<rect x="1.5" y="1.5" width="21" height="21" rx="1.5" fill="{LIGHT}"/>']
    for i in range(1, 7):
        v = 1.5 + 3 * i
        parts.append(f'<path d="M{v} 1.5V22.5M1.5 {v}H22.5" stroke="#ffffff" stroke-width="0.5"/>')
    for dx, dy in cells:
        x = 12 - 1.5 + 3 * dx
        y = 12 - 1.5 - 3 * dy
        fill = BLUE if (dx, dy) == (0, 0) else INK
        parts.append(f'<rect x="{x}" y="{y}" width="3" height="3" fill="{fill}"/>')
    return svg("\n".join(parts))


def square(lo, hi):
    return [(x, y) for x in range(lo, hi + 1) for y in range(lo, hi + 1)]


def nib(reach, slash):
    return [(d, d if slash else -d) for d in range(-reach, reach + 1)]


BRUSHES = {
    "I_MMIPoint1": [(0, 0)],
    "I_MMIPoint2": [(0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)],
    "I_MMIPoint3": [c for c in square(-2, 2) if abs(c[0]) + abs(c[1]) < 4],
    "I_MMISquare1": [(0, 0), (1, 0), (0, 1), (1, 1)],
    "I_MMISquare2": square(-1, 1),
    "I_MMISquare3": square(-2, 2),
    "I_MMILine1": nib(1, True),
    "I_MMILine2": nib(2, True),
    "I_MMILine3": nib(1, False),
    "I_MMILine4": nib(2, False),
    "I_MMILine5": nib(3, True),
    "I_MMILine6": nib(3, False),
}


def arrow(rotation):
    return svg(f'''
<g transform="rotate({rotation} 12 12)">
<path d="M19 12H6" fill="none" {st(2.5)}/>
<path d="M11 6L5 12L11 18" fill="none" {st(2.5)}/>
</g>''')


def magnifier(plus):
    bar = f'<path d="M7 10H13" fill="none" {STROKE}/>'
    if plus:
        bar += f'<path d="M10 7V13" fill="none" {STROKE}/>'
    return svg(f'''
<circle cx="10" cy="10" r="6.5" fill="{PAPER}" {STROKE}/>
<path d="M15 15L21 21" fill="none" {st(3)}/>
{bar}''')


ICONS = {
    "I_MMIPick": svg(f'''
<path d="M14 10L5.5 18.5L4 20L5.5 20.5L7 19L15.5 10.5Z" fill="{PAPER}" {STROKE}/>
<path d="M12.5 8L16 11.5" fill="none" {STROKE}/>
<path d="M14 6.5L16.8 3.7A2.5 2.5 0 0 1 20.3 7.2L17.5 10L14 6.5Z" fill="{INK}" {STROKE}/>
<circle cx="4.5" cy="20.5" r="1.3" fill="{BLUE}"/>'''),
    "I_MMIFill": svg(f'''
<path d="M4 11L11 4L19 12L12 19Z" fill="{PAPER}" {STROKE}/>
<path d="M4 11H19" fill="none" {STROKE}/>
<path d="M4 11L12 19L19 12Z" fill="{BLUE}" {STROKE}/>
<path d="M20.5 14.5C20.5 14.5 22.5 17.5 22.5 18.7A2 2 0 0 1 18.5 18.7C18.5 17.5 20.5 14.5 20.5 14.5Z"
 fill="{BLUE}" {st(1)}/>'''),
    "I_MMIBrush": svg(f'''
<path d="M20.5 3.5L11 13L13 15L22 5.5A1.4 1.4 0 0 0 20.5 3.5Z" fill="{YELLOW}" {STROKE}/>
<path d="M10.5 13.5C8 13.5 6.5 15 6.5 17.5C6.5 19 5.5 20 3.5 20.5C7 21.5 12.5 21 12.5 15.5Z"
 fill="{BLUE}" {STROKE}/>'''),
    "I_MMIAero": svg(f'''
<rect x="3.5" y="9" width="8" height="12" rx="1.5" fill="{PAPER}" {STROKE}/>
<path d="M5.5 9V6.5H9.5V9" fill="none" {STROKE}/>
<path d="M7.5 6.5V4.5H11" fill="none" {STROKE}/>
<path d="M3.5 13H11.5" fill="none" {STROKE}/>
<g fill="{BLUE}"><circle cx="14.5" cy="4.5" r="1"/><circle cx="17.5" cy="3" r="1"/>
<circle cx="17" cy="6.5" r="1"/><circle cx="20.5" cy="5" r="1"/><circle cx="20" cy="8.5" r="1"/>
<circle cx="15" cy="8" r="1"/><circle cx="21" cy="2" r="0.8"/><circle cx="18" cy="10" r="0.8"/></g>'''),
    "I_MMIEraser": svg(f'''
<rect x="2.5" y="13.5" width="12" height="8" fill="{PAPER}" stroke="{GREY}" stroke-width="1"/>
<g fill="{CHECK}"><rect x="2.5" y="13.5" width="4" height="4"/><rect x="10.5" y="13.5" width="4" height="4"/>
<rect x="6.5" y="17.5" width="4" height="4"/></g>
<g transform="rotate(-45 15.5 9.5)">
<rect x="9" y="6" width="13" height="7" rx="1.5" fill="{PAPER}" {STROKE}/>
<path d="M13.5 6V13" fill="none" {STROKE}/>
<path d="M10.5 6H13.5V13H10.5A1.5 1.5 0 0 1 9 11.5V7.5A1.5 1.5 0 0 1 10.5 6Z" fill="{BLUE}" {STROKE}/>
</g>'''),
    "I_MMISelect": svg(f'''
<rect x="3.5" y="5.5" width="15" height="12" fill="{LIGHT}" stroke="{INK}" stroke-width="1.5"
 stroke-dasharray="3 2"/>
<path d="M14 13L14 22L16.5 19.5L18.5 23L20 22.2L18 18.8H21.5Z" fill="{PAPER}" {STROKE}/>'''),
    "I_MMIMirror": svg(f'''
<path d="M3.5 12L9.5 5V19Z" fill="{BLUE}" {STROKE}/>
<path d="M20.5 12L14.5 5V19Z" fill="{PAPER}" {STROKE}/>
<path d="M12 2.5V21.5" fill="none" {STROKE} stroke-dasharray="2 2"/>'''),
    "I_MMIRotateLeft": svg(f'''
<rect x="9.5" y="9.5" width="11" height="11" fill="{PAPER}" {STROKE}/>
<path d="M4.5 14V9.5A6 6 0 0 1 10.5 3.5H14" fill="none" stroke="{BLUE}" stroke-width="2"
 stroke-linecap="round"/>
<path d="M1.5 11L4.5 14.5L7.5 11" fill="none" {STROKE}/>'''),
    "I_MMIRotateRight": svg(f'''
<rect x="3.5" y="9.5" width="11" height="11" fill="{PAPER}" {STROKE}/>
<path d="M19.5 14V9.5A6 6 0 0 0 13.5 3.5H10" fill="none" stroke="{BLUE}" stroke-width="2"
 stroke-linecap="round"/>
<path d="M16.5 11L19.5 14.5L22.5 11" fill="none" {STROKE}/>'''),
    "I_MMIResize": svg(f'''
<rect x="3.5" y="10.5" width="10" height="10" fill="{PAPER}" {STROKE}/>
<path d="M10.5 3.5H20.5V13.5" fill="none" {STROKE} stroke-dasharray="2 2"/>
<path d="M9.5 14.5L18.5 5.5M13.5 5.5H18.5V10.5" fill="none" stroke="{BLUE}" stroke-width="2"
 stroke-linecap="round" stroke-linejoin="round"/>'''),
    "I_MMICrop": svg(f'''
<path d="M6.5 2.5V17.5H21.5" fill="none" {st(2)}/>
<path d="M2.5 6.5H17.5V21.5" fill="none" {st(2)}/>
<rect x="8.5" y="8.5" width="7" height="7" fill="{BLUE}"/>'''),
    "I_MMLine": svg(f'''
<path d="M4.5 19.5L19.5 4.5" fill="none" {st(2)}/>
<circle cx="4.5" cy="19.5" r="2" fill="{BLUE}"/><circle cx="19.5" cy="4.5" r="2" fill="{BLUE}"/>'''),
    "I_MMPolyline": svg(f'''
<path d="M3.5 18.5L9 6.5L14.5 15L20.5 4.5" fill="none" {st(2)}/>
<g fill="{BLUE}"><circle cx="3.5" cy="18.5" r="2"/><circle cx="9" cy="6.5" r="2"/>
<circle cx="14.5" cy="15" r="2"/><circle cx="20.5" cy="4.5" r="2"/></g>'''),
    "I_MMRectangle": svg(f'''
<rect x="3.5" y="6" width="17" height="12" fill="none" {st(2)}/>
<circle cx="3.5" cy="6" r="2" fill="{BLUE}"/><circle cx="20.5" cy="18" r="2" fill="{BLUE}"/>'''),
    "I_MMEllipse": svg(f'''
<ellipse cx="12" cy="12" rx="8.5" ry="6.5" fill="none" {st(2)}/>'''),
    "I_MMIText": svg(f'''
<path d="M5 7V4.5H19V7M12 4.5V19.5M9 19.5H15" fill="none" {st(2)}/>'''),
    "I_MMIRectFrame": svg(f'''
<rect x="3.5" y="6" width="17" height="12" fill="none" {st(2)}/>'''),
    "I_MMIRectSolid": svg(f'''
<rect x="3.5" y="6" width="17" height="12" fill="{INK}" {st(2)}/>'''),
    "I_MMIRectBoth": svg(f'''
<rect x="3.5" y="6" width="17" height="12" fill="{GREY}" {st(2)}/>'''),
    "I_Save": svg(f'''
<path d="M4 4.5A0.5 0.5 0 0 1 4.5 4H17L20 7V19.5A0.5 0.5 0 0 1 19.5 20H4.5A0.5 0.5 0 0 1 4 19.5Z"
 fill="{BLUE}" {STROKE}/>
<rect x="7.5" y="4" width="8" height="5.5" fill="{PAPER}" {STROKE}/>
<rect x="12" y="5.3" width="2" height="3" fill="{INK}"/>
<rect x="6.5" y="13" width="11" height="7" fill="{PAPER}" {STROKE}/>'''),
    "I_Properties": svg(f'''
<circle cx="12" cy="12" r="8.5" fill="{PAPER}" {STROKE}/>
<circle cx="12" cy="7.8" r="1.3" fill="{BLUE}"/>
<path d="M12 11V17" fill="none" stroke="{BLUE}" stroke-width="2.5" stroke-linecap="round"/>'''),
    "I_MMIClear": svg(f'''
<path d="M3.5 15.5L12.5 6.5L19 13L12.5 19.5H7.5Z" fill="{PAPER}" {STROKE}/>
<path d="M12.5 6.5L15.5 3.5L22 10L19 13" fill="{RED}" {STROKE}/>
<path d="M12.5 6.5L19 13" fill="none" {STROKE}/>
<path d="M12.5 19.5H20.5" fill="none" {STROKE}/>'''),
    "I_MMIFlip": svg(f'''
<path d="M12 3.5L19 9.5H5Z" fill="{BLUE}" {STROKE}/>
<path d="M12 20.5L19 14.5H5Z" fill="{PAPER}" {STROKE}/>
<path d="M2.5 12H21.5" fill="none" {STROKE} stroke-dasharray="2 2"/>'''),
    "I_Brightness": svg(f'''
<circle cx="12" cy="12" r="4.5" fill="{YELLOW}" {STROKE}/>
<path d="M12 12m-4.5 0a4.5 4.5 0 0 0 9 0Z" fill="{INK}"/>
<path d="M12 2.5V5M12 19V21.5M2.5 12H5M19 12H21.5M5.3 5.3L7 7M17 17L18.7 18.7M5.3 18.7L7 17M17 7L18.7 5.3"
 fill="none" {STROKE}/>'''),
    "I_Undo": svg(f'''
<path d="M9 5.5L4 10.5L9 15.5" fill="none" {st(2)}/>
<path d="M4.5 10.5H14.5A5 5 0 0 1 14.5 20.5H10" fill="none" stroke="{BLUE}" stroke-width="2.5"
 stroke-linecap="round" stroke-linejoin="round"/>'''),
    "I_Redo": svg(f'''
<path d="M15 5.5L20 10.5L15 15.5" fill="none" {st(2)}/>
<path d="M19.5 10.5H9.5A5 5 0 0 0 9.5 20.5H14" fill="none" stroke="{BLUE}" stroke-width="2.5"
 stroke-linecap="round" stroke-linejoin="round"/>'''),
    "I_Reframe": svg(f'''
<path d="M3.5 8.5V3.5H8.5M15.5 3.5H20.5V8.5M20.5 15.5V20.5H15.5M8.5 20.5H3.5V15.5" fill="none" {st(2)}/>
<rect x="8" y="8" width="8" height="8" fill="{BLUE}" {STROKE}/>'''),
    "I_Vision": svg(f'''
<path d="M2.5 12C5 7.5 8.3 5.5 12 5.5C15.7 5.5 19 7.5 21.5 12C19 16.5 15.7 18.5 12 18.5C8.3 18.5 5 16.5 2.5 12Z"
 fill="{PAPER}" {STROKE}/>
<circle cx="12" cy="12" r="3.5" fill="{BLUE}" {STROKE}/>
<circle cx="12" cy="12" r="1.2" fill="{INK}"/>'''),
    "I_ZoomOut": magnifier(False),
    "I_ZoomIn": magnifier(True),
    "I_MoveLeft": arrow(0),
    "I_MoveUp": arrow(90),
    "I_MoveRight": arrow(180),
    "I_MoveDown": arrow(270),
    "I_Compass": svg(f'''
<circle cx="12" cy="12" r="9" fill="{PAPER}" {STROKE}/>
<path d="M12 4.5L14.5 12H9.5Z" fill="{RED}" {st(1)}/>
<path d="M12 19.5L14.5 12H9.5Z" fill="{GREY}" {st(1)}/>
<circle cx="12" cy="12" r="1.2" fill="{INK}"/>'''),
    "I_Grid": svg(f'''
<rect x="3.5" y="3.5" width="17" height="17" rx="1.5" fill="{PAPER}" {STROKE}/>
<rect x="9.17" y="9.17" width="5.67" height="5.67" fill="{BLUE}"/>
<path d="M9.17 3.5V20.5M14.83 3.5V20.5M3.5 9.17H20.5M3.5 14.83H20.5" fill="none" {st(1)}/>'''),
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    icons = dict(ICONS)
    icons.update({name: footprint(cells) for name, cells in BRUSHES.items()})
    for name, text in sorted(icons.items()):
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(text)
    print(f"{len(icons)} icons written to {folder}")


if __name__ == "__main__":
    main()
