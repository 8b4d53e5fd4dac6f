"""The on-screen interface: icons, touch buttons, the joystick, panels and bars.

The interface is scaled on its own, so these are drawn larger than world sprites: icons 12x12,
buttons 32x32 (pause 20x20), joystick base 48x48 and handle 24x24.

9-slice frames (Panel*, Bar_*) keep their corners: panels have 6-pixel corners and edges, bars
have 3-pixel end caps; the middle stretches.
"""

from spritekit import Img, SpriteFile, T, DARKER, LIGHTER, outlined

GEN = "hud.py"

ICONS = {
    "Coin": """
        ..yyyy..
        .yhhhhy.
        yhhyyhhy
        yhyHhyhY
        yhyhhyhY
        yhhyyhhY
        .yhhhhY.
        ..YYYY..
    """,
    "Gem": """
        .mmmmmm.
        mwmmmvvv
        mmmvvvvV
        .mvvvvV.
        ..vvvV..
        ...vV...
    """,
    "Parts": """
        ...33...
        .3.33.3.
        .333333.
        333..333
        333..332
        .332222.
        .2.22.2.
        ...22...
    """,
    "Ammo": """
        .h..h..h
        hyyhyyhy
        hyyhyyhy
        yyyyyyyy
        yyyyyyyy
        YYYYYYYY
        22222222
    """,
    "Lock": """
        ..3333..
        .3....3.
        .3....3.
        yyyyyyyy
        yhhkkhhY
        yhhkkhhY
        yhhhhhhY
        YYYYYYYY
    """,
    "Grenade": """
        ....33..
        ...3..3.
        ..gggg..
        .gLllgg.
        gLlgglgg
        glggggGg
        gggglgGG
        .ggGGGG.
        ..GGGG..
    """,
    "Heart": """
        .rr..rr.
        reerrrrr
        rwrrrrrr
        rrrrrrrR
        .rrrrrR.
        ..rrrR..
        ...RR...
    """,
    "HeartEmpty": """
        .11..11.
        12211221
        12222221
        12222221
        .122221.
        ..1221..
        ...11...
    """,
    "Shield": """
        uuuuuuuu
        uaaaaaau
        uaauuuuB
        uauuuuuB
        .uuuuuB.
        .uuuuuB.
        ..uuBB..
        ...BB...
    """,
    "Exp": """
        ...hh...
        ...hh...
        ..hHHh..
        hhHHHHhh
        .hHHHHh.
        ..hHHh..
        .hh..hh.
        .h....h.
    """,
}

GLYPHS = {
    "Dash": """
        w....w....
        ww...ww...
        .ww...ww..
        ..ww...ww.
        ..ww...ww.
        .ww...ww..
        ww...ww...
        w....w....
    """,
    "Ultimate": """
        .....w.....
        .....w.....
        ....www....
        wwwwwwwwwww
        .wwwwwwwww.
        ..wwwwwww..
        ..wwwwwww..
        .www...www.
        .w.......w.
    """,
    "Grenade": """
        .....ww..
        ....w..w.
        ...www...
        ..wwwww..
        .wwwwwww.
        .wwwwwww.
        .wwwwwww.
        ..wwwww..
        ...www...
    """,
    "Switch": """
        ........w...
        ........ww..
        wwwwwwwwwww.
        wwwwwwwwwwww
        ........ww..
        ........w...
        ............
        ...w........
        ..ww........
        .wwwwwwwwwww
        wwwwwwwwwwww
        ..ww........
        ...w........
    """,
    "Gun": """
        wwwwwwwwww
        wwwwwwwwww
        .ww.w.....
        .www......
        www.......
        ww........
    """,
    "Interact": """
        ....ww....
        ..ww.w.w..
        .w.w.w.ww.
        .w.w.w.w.w
        .w.w.w.w.w
        .wwwwwwwww
        .wwwwwwwww
        ..wwwwwww.
        ...wwwww..
    """,
    "Pause": """
        ww.ww
        ww.ww
        ww.ww
        ww.ww
        ww.ww
        ww.ww
    """,
}

# Face colours per button: (face, light, dark).
BUTTON_COLOURS = {
    "Dash": ("u", "a", "B"),
    "Ultimate": ("y", "h", "Y"),
    "Grenade": ("l", "L", "g"),
    "Switch": ("v", "m", "V"),
    "Gun": ("r", "e", "R"),
    "Interact": ("o", "p", "O"),
    "Pause": ("2", "3", "1"),
}


def icon(name):
    img = outlined(Img.parse(ICONS[name]))
    out = Img(12, 12)
    out.paste(img, (12 - img.w) // 2, (12 - img.h) // 2)
    return out


def button(name, pressed=False, size=32):
    face, light, dark = BUTTON_COLOURS[name]
    if pressed:
        face, light, dark = DARKER[face], face, DARKER[dark]
    img = Img(size, size)
    c = size / 2
    r = c - 1
    img.ellipse(c, c, r, r, "k")
    img.ellipse(c, c + 0.5, r - 1, r - 1.5, dark)
    img.ellipse(c, c - 0.5 + (1 if pressed else 0), r - 1.5, r - 2.5, face)
    if not pressed:
        # A curved highlight on the upper left.
        img.ellipse(c - r * 0.3, c - r * 0.35, r * 0.45, r * 0.3, light)
        img.ellipse(c - r * 0.22, c - r * 0.2, r * 0.45, r * 0.3, face)
    glyph = Img.parse(GLYPHS[name])
    gx = int(c - glyph.w / 2)
    gy = int(c - glyph.h / 2) + (1 if pressed else 0)
    shadow = glyph.silhouette(DARKER[dark] if DARKER[dark] != "k" else "q")
    img.paste(shadow, gx, gy + 1)
    img.paste(glyph, gx, gy)
    return img


def ultimate_glow(step):
    img = Img(40, 40)
    img.ellipse(20, 20, 19.5 - step, 19.5 - step, "j")
    img.ellipse(20, 20, 17.5 - step, 17.5 - step, "h", ring=1.1)
    img.ellipse(20, 20, 16, 16, T)
    for i, (x, y) in enumerate(((6, 8), (33, 10), (31, 32), (8, 31))):
        if (i + step) % 2 == 0:
            img.set(x, y, "H")
            img.set(x - 1, y, "h")
            img.set(x + 1, y, "h")
            img.set(x, y - 1, "h")
            img.set(x, y + 1, "h")
    return img


def exit_arrow():
    """12x12, pointing right (the game turns it): the exit beacon's cool light, so the arrow and
    the shaft over the open hatch read as one sign. The pivot is the centre."""
    img = Img(10, 10)
    for y in range(10):
        for x in range(10):
            head = x >= 5 and x - 5 <= y <= 14 - x
            shaft = x < 5 and 3 <= y <= 6
            if head or shaft:
                img.set(x, y, "w")
    # Light from above, shade below, as on the buttons.
    for x in range(10):
        column = [y for y in range(10) if img.get(x, y) == "w"]
        if column:
            img.set(x, column[0], "a")
            img.set(x, column[-1], "u")
    return outlined(img)


def joystick_base():
    img = Img(48, 48)
    img.ellipse(24, 24, 23.5, 23.5, "x")
    img.ellipse(24, 24, 22.5, 22.5, "4", ring=1.2)
    img.ellipse(24, 24, 15, 15, "x")
    # Direction ticks.
    for x, y in ((24, 4), (24, 43), (4, 24), (43, 24)):
        img.rect(x - 1, y - 1, x, y, "w")
    return img


def joystick_handle():
    img = Img(24, 24)
    img.ellipse(12, 12, 11.5, 11.5, "k")
    img.ellipse(12, 12.5, 10.5, 10, "2")
    img.ellipse(12, 11.5, 9.5, 9, "3")
    img.ellipse(10, 9, 5, 3.5, "4")
    img.ellipse(9, 8, 2, 1.2, "w")
    return img


def panel(fill, edge, light, dark):
    """24x24, 6-pixel corners: outline, bevelled edge, then the fill."""
    img = Img(24, 24, fill)
    for (x, y) in ((0, 0), (23, 0), (0, 23), (23, 23), (1, 0), (0, 1), (22, 0), (23, 1),
                   (0, 22), (1, 23), (23, 22), (22, 23)):
        img.set(x, y, T)
    img = img.outline("k")
    # Ring the inside: k outline (already at the border), then light top-left and dark
    # bottom-right bevels two pixels wide.
    for y in range(24):
        for x in range(24):
            if img.get(x, y) in (T, "k"):
                continue
            edge_d = min(x, y, 23 - x, 23 - y)
            if edge_d <= 2:
                img.set(x, y, edge)
            if edge_d == 1:
                img.set(x, y, light if (x < 12 and y < 12) or y <= 1 or x <= 1 else edge)
                if y >= 22 or x >= 22:
                    img.set(x, y, dark)
            if edge_d == 3:
                img.set(x, y, "k")
    # Rivets in the corners.
    for x, y in ((4, 4), (19, 4), (4, 19), (19, 19)):
        img.set(x, y, light)
    return img


def bar_back():
    img = Img(32, 8, "q")
    img.rect(0, 0, 31, 0, "k")
    img.rect(0, 7, 31, 7, "k")
    img.rect(0, 0, 0, 7, "k")
    img.rect(31, 0, 31, 7, "k")
    img.rect(1, 6, 30, 6, "1")
    for (x, y) in ((0, 0), (31, 0), (0, 7), (31, 7)):
        img.set(x, y, T)
    return img


def bar_fill(main, light, dark):
    img = Img(30, 6, main)
    img.rect(0, 0, 29, 0, light)
    img.rect(0, 1, 29, 1, LIGHTER.get(main, light))
    img.rect(0, 5, 29, 5, dark)
    return img


def build(folder):
    f = SpriteFile("hud", __doc__.strip(), GEN)
    for name in ICONS:
        f.frame("Icon_" + name, icon(name))
    for name in BUTTON_COLOURS:
        size = 20 if name == "Pause" else 32
        f.frame("Button_" + name, button(name, size=size))
        f.frame("Button_%s_Pressed" % name, button(name, pressed=True, size=size))
    for i in range(2):
        f.frame("Button_Ultimate_Glow_%d" % i, ultimate_glow(i))
    f.frame("Arrow_Exit", exit_arrow())
    f.frame("Joystick_Base", joystick_base())
    f.frame("Joystick_Handle", joystick_handle())
    f.frame("Panel", panel("1", "2", "3", "q"))
    f.frame("Panel_Paper", panel("c", "s", "t", "n"))
    f.frame("Panel_Highlight", panel("N", "B", "u", "N"))
    f.frame("Bar_Back", bar_back())
    for name, colours in (("Health", ("r", "e", "R")), ("Shield", ("u", "a", "B")),
                          ("Exp", ("v", "m", "V")), ("Ammo", ("y", "h", "Y")),
                          ("Charge", ("l", "L", "g"))):
        f.frame("Bar_Fill_" + name, bar_fill(*colours))
    return [f.write(folder)]
