// Renders .sprite files into a PNG so that art can be looked at without starting the game.
//
//   sprite_preview -o sheet.png a.sprite b.sprite      every frame, one section per file
//   sprite_preview -o shot.png --layout mock.txt a.sprite ...
//                                                    frames placed as a layout file says
//
// A layout file is lines of: `size W H` (canvas in sprite pixels, first), `clear #rrggbb`,
// `put FRAME X Y [flip]` (the frame's pivot at X,Y) and `fill FRAME X Y COLS ROWS` (a grid of the
// frame, one frame size apart, its top-left corner at X,Y). Lines starting with '#' are
// comments.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/SpriteSheet.h"

namespace {

using md::SpriteFrame;
using md::SpriteSheet;

// Channel order matches the byte order of the canvas buffer and of SDL_PIXELFORMAT_RGBA32, so
// bytes copy across without swizzling.
struct Rgba {
    std::uint8_t r, g, b, a;
};

// An RGBA canvas we draw into directly; turned into an SDL surface only for text and saving.
class Canvas {
  public:
    Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4) {
        // Stored raw, not blended, so the fill's own alpha lands in the buffer.
        for (int i = 0; i < w * h; ++i) setRaw(i, fill);
    }
    int width() const { return w_; }
    int height() const { return h_; }

    // Clips to the canvas, so callers may pass positions partly or wholly outside it: x = -3 with
    // w = 5 paints columns 0 and 1. checker, frame and text all draw through here, which is why
    // blend has no bounds check of its own.
    void rect(int x, int y, int w, int h, Rgba c) {
        for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) blend(xx, yy, c);
    }

    // Cells are counted from (x, y), not from the canvas origin, so the top-left cell is b
    // wherever the board sits. With cell 6, xx = 6 and yy = 0 give an odd sum and colour a. cell
    // must not be zero, as it is a divisor.
    void checker(int x, int y, int w, int h, int cell, Rgba a, Rgba b) {
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                rect(x + xx, y + yy, 1, 1, ((xx / cell + yy / cell) % 2) ? a : b);
    }

    // Draws the frame magnified, its top-left corner at (x, y).
    void frame(const SpriteFrame& f, int x, int y, int scale, bool flip = false) {
        for (int fy = 0; fy < f.height; ++fy) {
            for (int fx = 0; fx < f.width; ++fx) {
                // Flipping mirrors the column that is read, not the place written: in a frame 16
                // wide, fx 0 reads column 15.
                int sx = flip ? f.width - 1 - fx : fx;
                // Frame pixels are read as tightly packed rows of four bytes per pixel, with alpha
                // last.
                const std::uint8_t* p = f.pixels.data() + (fy * f.width + sx) * 4;
                if (p[3] == 0) continue;
                rect(x + fx * scale, y + fy * scale, scale, scale, {p[0], p[1], p[2], p[3]});
            }
        }
    }

    // Does nothing for a null font or an empty string, so callers can draw labels without checking
    // whether a font was loaded. The alpha in c is ignored; glyph coverage supplies it.
    void text(TTF_Font* font, const std::string& s, int x, int y, Rgba c) {
        if (!font || s.empty()) return;
        SDL_Surface* t = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!t) return;
        // SDL_ttf's blended surfaces are ARGB, so this conversion is what makes p[0] to p[3] below
        // mean r, g, b, a.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(t, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(t);
        if (!conv) return;
        SDL_LockSurface(conv);
        for (int yy = 0; yy < conv->h; ++yy) {
            // Rows are stepped by pitch, since SDL may pad a row beyond w * 4 bytes.
            auto* row = static_cast<std::uint8_t*>(conv->pixels) + yy * conv->pitch;
            for (int xx = 0; xx < conv->w; ++xx) {
                const std::uint8_t* p = row + xx * 4;
                if (p[3]) rect(x + xx, y + yy, 1, 1, {p[0], p[1], p[2], p[3]});
            }
        }
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
    }

    bool savePng(const std::string& path) {
        // The surface borrows px_ without copying it, so the canvas must outlive it, and freeing
        // the surface leaves the pixels alone.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px_.data(), w_, h_, 32, w_ * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

  private:
    void setRaw(int i, Rgba c) {
        px_[i * 4] = c.r;
        px_[i * 4 + 1] = c.g;
        px_[i * 4 + 2] = c.b;
        px_[i * 4 + 3] = c.a;
    }
    // Source-over blend in integers; x and y must already be inside the canvas. Alpha 255 replaces
    // the old colour and 0 keeps it. For example 200 at alpha 128 over 50 gives (25600 + 6350) /
    // 255 = 125.
    void blend(int x, int y, Rgba c) {
        std::uint8_t* p = px_.data() + (static_cast<std::size_t>(y) * w_ + x) * 4;
        int a = c.a;
        p[0] = static_cast<std::uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
        p[1] = static_cast<std::uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
        p[2] = static_cast<std::uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
        // Taking the larger alpha keeps an opaque canvas opaque when translucent pixels are drawn
        // on it.
        p[3] = static_cast<std::uint8_t>(std::max<int>(p[3], a));
    }

    int w_, h_;
    std::vector<std::uint8_t> px_;
};

// Gives 0 without a font or when measuring fails, so a cell then falls back to the width of its
// frame.
int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The initial values are the defaults for options left off the command line. The ranges of scale
// and maxWidth are enforced by the parser in main, not here.
struct Options {
    std::vector<std::string> files;
    std::string out = "sprites.png";
    std::string layout;
    int scale = 3;
    int maxWidth = 1280;
    bool labels = true;
    bool pivots = false;
    // Plain substring test on the frame name; empty lets all frames through.
    std::string match;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
};

const Rgba kBackground{38, 36, 46, 255};
const Rgba kCheckA{58, 56, 68, 255};
const Rgba kCheckB{50, 48, 60, 255};
const Rgba kLabel{200, 196, 210, 255};
const Rgba kTitle{255, 226, 100, 255};

// One section per file: its name, then its frames left to right, wrapping at maxWidth.
int contactSheet(const Options& o, const std::vector<std::pair<std::string, SpriteSheet>>& sheets,
                 TTF_Font* font) {
    const int pad = 6, labelH = font ? TTF_FontHeight(font) : 0, titleH = labelH + 8;
    struct Cell {
        // Points into the caller's sheets, which must stay in place until drawing is done.
        const SpriteFrame* frame;
        int x, y, w;
    };
    struct Title {
        std::string text;
        int y;
    };
    // Two passes: the first only places titles and cells, because the canvas size is not known
    // until the last row has wrapped; the second draws them.
    std::vector<Cell> cells;
    std::vector<Title> titles;
    int y = pad, widest = 0;
    for (const auto& [name, sheet] : sheets) {
        titles.push_back({name + "  (" + std::to_string(sheet.frames().size()) + " frames)", y});
        y += titleH;
        int x = pad, rowH = 0;
        for (const auto& f : sheet.frames()) {
            if (!o.match.empty() && f.name.find(o.match) == std::string::npos) continue;
            int w = f.width * o.scale;
            // A cell is at least as wide as its label, so neighbouring names do not run into each
            // other.
            if (o.labels) w = std::max(w, textWidth(font, f.name));
            // The x > pad test lets a frame wider than maxWidth stand alone on its row instead of
            // leaving an empty row above it. With unlabelled cells 96 wide and maxWidth 1280, the
            // thirteenth would start at x = 1230 and end past the limit, so twelve fit.
            if (x > pad && x + w + pad > o.maxWidth) {
                x = pad;
                y += rowH + pad;
                rowH = 0;
            }
            cells.push_back({&f, x, y, w});
            rowH = std::max(rowH, f.height * o.scale + (o.labels ? labelH + 2 : 0));
            x += w + pad;
            // x already includes the right-hand padding here, so the largest value serves directly
            // as the canvas width.
            widest = std::max(widest, x);
        }
        y += rowH + pad * 2;
    }
    // The minimums keep the canvas from having no width when no frame passes the match filter and
    // widest stays 0.
    Canvas canvas(std::max(widest, 64), std::max(y, 16), kBackground);
    for (const auto& t : titles) canvas.text(font, t.text, pad, t.y + 2, kTitle);
    for (const auto& c : cells) {
        const SpriteFrame& f = *c.frame;
        int fw = f.width * o.scale, fh = f.height * o.scale;
        int fx = c.x + (c.w - fw) / 2;
        // The checkerboard shows through transparent pixels. Its cells are two sprite pixels wide,
        // but at least 4 canvas pixels at scale 1.
        canvas.checker(fx, c.y, fw, fh, std::max(o.scale * 2, 4), kCheckA, kCheckB);
        canvas.frame(f, fx, c.y, o.scale);
        if (o.pivots) {
            // Multiplied before truncating, so a pivot of 7.5 at scale 3 lands at 22, inside the
            // magnified pixel, not on its edge.
            int px = fx + static_cast<int>(f.pivotX * o.scale);
            int py = c.y + static_cast<int>(f.pivotY * o.scale);
            canvas.rect(px - 2, py, 5, 1, {255, 0, 255, 255});
            canvas.rect(px, py - 2, 1, 5, {255, 0, 255, 255});
        }
        if (o.labels) {
            int tw = textWidth(font, f.name);
            canvas.text(font, f.name, c.x + (c.w - tw) / 2, c.y + fh + 1, kLabel);
        }
    }
    if (!canvas.savePng(o.out)) {
        std::fprintf(stderr, "cannot write %s: %s\n", o.out.c_str(), IMG_GetError());
        return 1;
    }
    return 0;
}

// Leaves out untouched on failure. "#ff8000" is read as one number, and the narrowing casts pick
// its bytes: 255, 128, 0, with alpha fixed at 255.
bool parseColour(const std::string& s, Rgba& out) {
    unsigned v = 0;
    if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%6x", &v) != 1) return false;
    out = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
           static_cast<std::uint8_t>(v), 255};
    return true;
}

// Runs the layout one line at a time and paints as it goes, so later lines cover earlier ones. The
// first bad line ends the run with status 1 before a PNG is written.
int layoutShot(const Options& o, const std::map<std::string, const SpriteFrame*>& frames) {
    std::ifstream in(o.layout);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", o.layout.c_str());
        return 1;
    }
    // Null until a size line is read, which is how drawing before size is detected. A further size
    // line starts again on a fresh canvas.
    std::unique_ptr<Canvas> canvas;
    std::string line;
    int number = 0;
    // Captures number by reference, so a message names the line being read at that moment. Returns
    // 1 so callers can return its result directly.
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "%s:%d: %s\n", o.layout.c_str(), number, what.c_str());
        return 1;
    };
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd) || cmd[0] == '#') continue;
        if (cmd == "size") {
            int w = 0, h = 0;
            if (!(words >> w >> h) || w <= 0 || h <= 0 || w > 4096 || h > 4096)
                return fail("size takes a width and a height from 1 to 4096");
            canvas = std::make_unique<Canvas>(w * o.scale, h * o.scale, kBackground);
            continue;
        }
        if (!canvas) return fail("the first line must be size W H");
        if (cmd == "clear") {
            std::string c;
            Rgba colour{};
            if (!(words >> c) || !parseColour(c, colour)) return fail("clear takes #rrggbb");
            canvas->rect(0, 0, canvas->width(), canvas->height(), colour);
            continue;
        }
        std::string name;
        int x = 0, y = 0;
        if (!(words >> name >> x >> y)) return fail(cmd + " takes a frame name and a position");
        auto it = frames.find(name);
        if (it == frames.end()) return fail("no frame named " + name);
        const SpriteFrame& f = *it->second;
        if (cmd == "put") {
            std::string flag;
            bool flip = (words >> flag) && flag == "flip";
            // Mirroring moves the pivot too: in a frame 16 wide, pivot 5 becomes 11, so x = 100
            // puts the left edge at 89 and the pivot stays on x.
            float pivotX = flip ? f.width - f.pivotX : f.pivotX;
            // Truncated before scaling, which keeps placed frames on whole sprite pixels.
            int left = x - static_cast<int>(pivotX), top = y - static_cast<int>(f.pivotY);
            canvas->frame(f, left * o.scale, top * o.scale, o.scale, flip);
        } else if (cmd == "fill") {
            int cols = 0, rows = 0;
            if (!(words >> cols >> rows) || cols < 0 || rows < 0 || cols > 512 || rows > 512)
                return fail("fill takes columns and rows");
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    canvas->frame(f, (x + c * f.width) * o.scale, (y + r * f.height) * o.scale,
                                  o.scale);
        } else {
            return fail("unknown command " + cmd + " (expected size, clear, put or fill)");
        }
    }
    if (!canvas) return fail("empty layout");
    if (!canvas->savePng(o.out)) {
        std::fprintf(stderr, "cannot write %s: %s\n", o.out.c_str(), IMG_GetError());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Renders .sprite files into a PNG contact sheet"};
    app.add_option("files", o.files, ".sprite files")->required()->check(CLI::ExistingFile);
    app.add_option("-o,--out", o.out, "PNG to write");
    app.add_option("-s,--scale", o.scale, "magnification")->check(CLI::Range(1, 16));
    app.add_option("-w,--width", o.maxWidth, "wrap frames at this width in pixels")
        ->check(CLI::Range(64, 8192));
    app.add_option("--layout", o.layout, "place frames as this layout file says")
        ->check(CLI::ExistingFile);
    // The leading '!' makes the flag store false, so giving it turns labels off.
    app.add_flag("!--no-labels", o.labels, "leave out frame names");
    app.add_flag("--pivots", o.pivots, "mark each frame's pivot");
    app.add_option("--match", o.match, "only frames whose name contains this");
    app.add_option("--font", o.font, "TrueType font for the labels");
    // Returns from main by itself on a parse error or a help request.
    CLI11_PARSE(app, argc, argv);

    std::vector<std::pair<std::string, SpriteSheet>> sheets;
    std::map<std::string, const SpriteFrame*> byName;
    for (const auto& path : o.files) {
        std::string error;
        auto sheet = SpriteSheet::load(path, &error);
        if (!sheet) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        sheets.emplace_back(baseName(path), std::move(*sheet));
    }
    // Done only after all sheets are loaded, since growing the vector moves its elements and could
    // invalidate frame pointers taken earlier. emplace keeps the existing entry, so for a repeated
    // frame name the file given first wins.
    for (const auto& [name, sheet] : sheets)
        for (const auto& f : sheet.frames()) byName.emplace(f.name, &f);

    // Layout shots contain no text, so they return before SDL_ttf is started.
    if (!o.layout.empty()) return layoutShot(o, byName);

    TTF_Font* font = nullptr;
    // A missing font is not fatal: the sheet is still drawn, without titles or names.
    if (o.labels && TTF_Init() == 0) {
        font = TTF_OpenFont(o.font.c_str(), 11);
        if (!font) std::fprintf(stderr, "no labels: %s\n", TTF_GetError());
    }
    int rc = contactSheet(o, sheets, font);
    // The font has to be closed before TTF_Quit shuts the library down.
    if (font) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
    return rc;
}
