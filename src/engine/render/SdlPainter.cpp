/*
 * Turns painter calls into SDL renderer calls. Sprites come from atlas pages that are repacked
 * when the sprite generation changes; upright sprites are copied at once, while other geometry
 * gathers in one open batch. That batch is flushed when its texture or blend mode changes and
 * before anything that bypasses it, which keeps the drawing order. Lights are added up in a
 * separate target and multiplied over the scene, and text is cached as one texture per owner.
 * Drawing belongs between beginFrame and endFrame, which sends the last batch.
 */
#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Sprites.h"

namespace md {
namespace {

// Width of every atlas page and the limit on its height. A frame has to fit with its border, so
// its sides can be 2046 pixels at most.
constexpr int kPageSize = 2048;
// Text entries not drawn for this many frames give their texture back.
constexpr std::uint64_t kTextKeepFrames = 120;
// Limits the requested font size; a block of many lines can still be much taller.
constexpr int kMaxTextPixels = 512;
// Lights are drawn from gradient textures this size; inner radii come in this many steps.
constexpr int kLightTextureSize = 256;
constexpr int kLightRatioSteps = 8;

// Clamps first, so values above 1 saturate instead of wrapping round in the byte. Adding a half
// rounds: 0.5 becomes 127.5 + 0.5 = 128.
Uint8 toByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Color toSdl(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Flash blends like Normal; on sprites it differs only by using the page's white copy.
SDL_BlendMode blendOf(PaintMaterial m) {
    return m == PaintMaterial::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Bad bytes read as U+FFFD.
Uint32 nextCodepoint(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 110 means two bytes, 1110 three, 11110
    // four. Zero marks a byte that cannot start a sequence.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the string is also bad. Stepping one byte keeps callers'
    // loops moving and reads nothing past the end.
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the first byte's payload bits; each following byte adds six more. C3 A9 gives 3, then
    // 3 * 64 + 0x29 = 0xE9.
    Uint32 cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    return cp;
}

// Scripts written without spaces break between any two characters.
bool breaksAnywhere(Uint32 cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

}  // namespace

// The renderer is borrowed and must outlive the painter, whose destructor destroys textures made
// with it. If the font library fails to start, only text is missing.
SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
    if (TTF_WasInit() || TTF_Init() == 0)
        ttfReady_ = true;
    else
        Log::error(std::string("cannot start the font renderer: ") + TTF_GetError());
}

SdlPainter::~SdlPainter() {
    dropAtlas();
    for (auto& [k, e] : texts_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    // Fonts have to be closed while the font library is still running, so TTF_Quit comes last.
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (lightMap_) SDL_DestroyTexture(lightMap_);
    for (auto& [k, t] : lightTextures_)
        if (t) SDL_DestroyTexture(t);
    if (ttfReady_) TTF_Quit();
}

// ---------------------------------------------------------------------------------------------
// Atlas.

void SdlPainter::dropAtlas() {
    // Pages and entries go together, because entries refer to pages by index. Pointers handed out
    // by entryFor are dead after this.
    for (Page& p : pages_) {
        if (p.normal) SDL_DestroyTexture(p.normal);
        if (p.flash) SDL_DestroyTexture(p.flash);
    }
    pages_.clear();
    entries_.clear();
}

void SdlPainter::ensureAtlas() {
    const std::uint64_t gen = Sprites::generation();
    if (gen == atlasGeneration_) return;
    dropAtlas();
    // Recorded before the build, so a texture that cannot be created is not tried again on every
    // draw, only at the next generation.
    atlasGeneration_ = gen;
    std::vector<const SpriteFrame*> frames;
    // Empty and oversized frames are left out. entryFor then returns null for them and they draw
    // nothing.
    for (const Sprites::Sheet* sheet : Sprites::sheets())
        for (const SpriteFrame& f : sheet->sheet.frames())
            if (f.width > 0 && f.height > 0 && f.width + 2 <= kPageSize &&
                f.height + 2 <= kPageSize)
                frames.push_back(&f);
    // Tallest first packs shelves tightly.
    std::stable_sort(frames.begin(), frames.end(), [](const SpriteFrame* a, const SpriteFrame* b) {
        return a->height > b->height;
    });
    struct Placed {
        const SpriteFrame* frame;
        int page, x, y;
    };
    // Positions are settled before any pixel is copied, since a page's final height, which the v
    // coordinates divide by, is known only after the last frame is placed.
    std::vector<Placed> placed;
    std::vector<int> pageHeights;
    int page = 0, x = 0, y = 0, rowH = 0;
    if (!frames.empty()) pageHeights.push_back(0);
    for (const SpriteFrame* f : frames) {
        // One transparent pixel around each frame keeps neighbours from bleeding in.
        const int w = f->width + 2, h = f->height + 2;
        // The row is full, so a new shelf starts below its tallest cell. Frames of 100 by 60 take
        // cells of 102 by 62: twenty fill 2040 pixels, and the next one goes to x 0, y 62.
        if (x + w > kPageSize) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        // A cell is never taller than a page, so it is sure to fit on the fresh one.
        if (y + h > kPageSize) {
            ++page;
            pageHeights.push_back(0);
            x = y = rowH = 0;
        }
        placed.push_back({f, page, x, y});
        x += w;
        rowH = std::max(rowH, h);
        // Pages are only as tall as their lowest used row, which saves texture memory on a page
        // that is partly filled.
        pageHeights[static_cast<std::size_t>(page)] =
            std::max(pageHeights[static_cast<std::size_t>(page)], y + h);
    }
    // Zeroed pixels are transparent; they form the borders and the unused room.
    std::vector<std::vector<Uint8>> pixels(pageHeights.size());
    for (std::size_t p = 0; p < pageHeights.size(); ++p)
        pixels[p].assign(static_cast<std::size_t>(kPageSize) * pageHeights[p] * 4, 0);
    for (const Placed& pl : placed) {
        auto& dst = pixels[static_cast<std::size_t>(pl.page)];
        const SpriteFrame& f = *pl.frame;
        for (int row = 0; row < f.height; ++row) {
            const Uint8* src = f.pixels.data() + static_cast<std::size_t>(row) * f.width * 4;
            // The added ones step over the border's top row and left column.
            Uint8* out =
                dst.data() + (static_cast<std::size_t>(pl.y + 1 + row) * kPageSize + pl.x + 1) * 4;
            std::copy(src, src + static_cast<std::size_t>(f.width) * 4, out);
        }
        // v is a share of this page's own height, while u always divides by kPageSize.
        const float ph = static_cast<float>(pageHeights[static_cast<std::size_t>(pl.page)]);
        AtlasEntry e;
        e.page = pl.page;
        e.src = {pl.x + 1, pl.y + 1, f.width, f.height};
        e.biasU = 0.25f / kPageSize;
        e.biasV = 0.25f / ph;
        e.opaque = true;
        // Looks at the alpha bytes only, every fourth from index 3. One value below 255 makes the
        // frame need blending in quad.
        for (std::size_t i = 3; i < f.pixels.size(); i += 4)
            if (f.pixels[i] != 255) {
                e.opaque = false;
                break;
            }
        e.u0 = static_cast<float>(pl.x + 1) / kPageSize;
        e.v0 = static_cast<float>(pl.y + 1) / ph;
        e.u1 = static_cast<float>(pl.x + 1 + f.width) / kPageSize;
        e.v1 = static_cast<float>(pl.y + 1 + f.height) / ph;
        entries_[pl.frame] = e;
    }
    auto makeTexture = [&](std::vector<Uint8>& px, int h) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, kPageSize, h);
        if (!t) {
            Log::error(std::string("cannot create a sprite texture: ") + SDL_GetError());
            return t;
        }
        SDL_UpdateTexture(t, nullptr, px.data(), kPageSize * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Crisp pixels at any zoom.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    };
    // A page is added even if its textures failed, so that the page indices in the entries stay
    // right.
    for (std::size_t p = 0; p < pixels.size(); ++p) {
        Page pg;
        pg.normal = makeTexture(pixels[p], pageHeights[p]);
        // Whitens the colours and keeps alpha, so a tinted flash is a solid silhouette. It
        // overwrites the same buffer, so the normal texture must be uploaded before this.
        for (std::size_t i = 0; i < pixels[p].size(); i += 4)
            pixels[p][i] = pixels[p][i + 1] = pixels[p][i + 2] = 255;
        pg.flash = makeTexture(pixels[p], pageHeights[p]);
        pages_.push_back(pg);
    }
}

// Brings the atlas up to date first. The pointer stays good until the next rebuild, so don't keep
// it across frames.
const SdlPainter::AtlasEntry* SdlPainter::entryFor(const SpriteFrame* frame) {
    ensureAtlas();
    auto it = entries_.find(frame);
    return it == entries_.end() ? nullptr : &it->second;
}

SDL_Texture* SdlPainter::textureFor(const AtlasEntry* e, PaintMaterial material) const {
    const Page& p = pages_[static_cast<std::size_t>(e->page)];
    return material == PaintMaterial::Flash ? p.flash : p.normal;
}

// ---------------------------------------------------------------------------------------------
// Frames, batches and clipping.

void SdlPainter::beginFrame(SDL_Texture* target, int width, int height) {
    // A null target means the renderer's default one, the window.
    target_ = target;
    width_ = width;
    height_ = height;
    // This count is the clock by which unused text ages.
    ++frame_;
    drawCalls_ = 0;
    SDL_SetRenderTarget(renderer_, target_);
    hasClip_ = false;
    applyClip();
}

void SdlPainter::endFrame() {
    // The last batch must go out under the clip it was drawn with, before that clip is dropped.
    flush();
    hasClip_ = false;
    applyClip();
    // The sweep runs on every 60th frame, so an unused text goes 121 to 180 frames after its last
    // drawing: one last drawn in frame 59 goes at 180, one from frame 60 at 240.
    if (frame_ % 60 == 0) dropUnusedText();
}

void SdlPainter::applyClip() {
    // Changing the render target affects SDL's clip, so beginFrame and endLightMap call this again
    // after switching.
    if (hasClip_) {
        SDL_Rect r{clip_.x, clip_.y, clip_.w, clip_.h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlPainter::setClip(const PixelRect* rect) {
    // Geometry already batched belongs under the old clip. The rectangle is copied, so the
    // caller's may go away.
    flush();
    hasClip_ = rect != nullptr;
    if (rect) clip_ = *rect;
    applyClip();
}

void SdlPainter::fill(Color color) {
    flush();
    // A fill replaces what is there, alpha included, instead of blending over it. It covers the
    // clip only, so a camera clears just its own viewport.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Color c = toSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect r =
        hasClip_ ? SDL_Rect{clip_.x, clip_.y, clip_.w, clip_.h} : SDL_Rect{0, 0, width_, height_};
    ++drawCalls_;
    SDL_RenderFillRect(renderer_, &r);
}

void SdlPainter::batch(SDL_Texture* texture, PaintMaterial material) {
    // Blend modes are compared, not materials, so untextured Normal and Flash shapes can share a
    // batch.
    if (batchOpen_ && (texture != batchTexture_ || blendOf(material) != blendOf(batchMaterial_)))
        flush();
    batchTexture_ = texture;
    batchMaterial_ = material;
    batchOpen_ = true;
}

void SdlPainter::flush() {
    if (!indices_.empty()) {
        // The blend mode is set only now because it is state on a shared texture, and quad may
        // have changed it since the batch was last sent. Untextured geometry takes the renderer's
        // draw mode instead.
        const SDL_BlendMode mode = blendOf(batchMaterial_);
        if (batchTexture_)
            SDL_SetTextureBlendMode(batchTexture_, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        ++drawCalls_;
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    }
    // Done even when nothing was sent. Indices count from the start of the batch, so vertices and
    // indices must be emptied together.
    vertices_.clear();
    indices_.clear();
    batchOpen_ = false;
}

// Corners run from the frame's top left to top right, bottom right and bottom left, as the texture
// coordinates below show. A null frame means plain colour; a frame that isn't in the atlas draws
// nothing instead of a coloured block.
void SdlPainter::quad(const SpriteFrame* frame, const Vec2 corners[4], Color tint,
                      PaintMaterial material) {
    const AtlasEntry* e = frame ? entryFor(frame) : nullptr;
    if (frame && !e) return;
    SDL_Texture* texture = e ? textureFor(e, material) : nullptr;
    const SDL_Color c = toSdl(tint);
    // Upright quads (tiles, most sprites, the interface) go through SDL_RenderCopyEx: the
    // software renderer blits those many times faster than it fills triangles, and the
    // accelerated renderers batch them just the same.
    constexpr float kSame = 1e-3f;
    const bool upright = std::fabs(corners[0].y - corners[1].y) < kSame &&
                         std::fabs(corners[2].y - corners[3].y) < kSame &&
                         std::fabs(corners[0].x - corners[3].x) < kSame &&
                         std::fabs(corners[1].x - corners[2].x) < kSame;
    if (upright && texture) {
        // The copy below skips the batch, so whatever was batched earlier has to be drawn first or
        // it would land on top.
        flush();
        // Both edges snap to whole pixels: the renderer truncates position and size apart, so
        // neighbouring tiles whose shared edge lands a hair either side of a pixel boundary
        // would otherwise leave a one-pixel seam between them.
        const float x0 = std::round(std::min(corners[0].x, corners[1].x));
        const float y0 = std::round(std::min(corners[0].y, corners[3].y));
        const float x1 = std::round(std::max(corners[0].x, corners[1].x));
        const float y1 = std::round(std::max(corners[0].y, corners[3].y));
        // The width is the difference of rounded edges, not a rounded width. Edges at 16.4 and
        // 32.6 become 16 and 33, width 17, and a neighbour starting at 32.6 also starts at 33.
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        const SDL_Rect& src = e->src;
        // Taking min and max lost any mirroring, so it is recovered from the corner order: a right
        // corner lying left of the left one means a horizontal flip.
        const int flip = (corners[1].x < corners[0].x ? SDL_FLIP_HORIZONTAL : 0) |
                         (corners[3].y < corners[0].y ? SDL_FLIP_VERTICAL : 0);
        // Opaque frames at full alpha need no blending (a much faster copy in software).
        SDL_SetTextureBlendMode(texture,
                                e->opaque && c.a == 255 && material != PaintMaterial::Additive
                                    ? SDL_BLENDMODE_NONE
                                    : blendOf(material));
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        ++drawCalls_;
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        // Tint, alpha and blend mode are state of a page texture that many frames share, so they
        // are put back for its next user.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return;
    }
    batch(texture, material);
    const float u0 = e ? e->u0 : 0, v0 = e ? e->v0 : 0, u1 = e ? e->u1 : 1, v1 = e ? e->v1 : 1;
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{corners[0].x, corners[0].y}, c, {u0, v0}});
    vertices_.push_back({{corners[1].x, corners[1].y}, c, {u1, v0}});
    vertices_.push_back({{corners[2].x, corners[2].y}, c, {u1, v1}});
    vertices_.push_back({{corners[3].x, corners[3].y}, c, {u0, v1}});
    // Two triangles share the diagonal from corner 0 to corner 2. With four vertices already
    // batched, the indices are 4, 5, 6 and 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void SdlPainter::triangles(const SpriteFrame* frame, const PaintVertex* v, int vertexCount,
                           const int* idx, int indexCount, PaintMaterial material) {
    if (vertexCount <= 0 || indexCount < 3) return;
    // All indices are checked before anything is added, so one bad index drops the whole call and
    // leaves the open batch intact.
    for (int i = 0; i < indexCount; ++i)
        if (idx[i] < 0 || idx[i] >= vertexCount) return;
    const AtlasEntry* e = frame ? entryFor(frame) : nullptr;
    if (frame && !e) return;
    batch(e ? textureFor(e, material) : nullptr, material);
    const int base = static_cast<int>(vertices_.size());
    // A quarter-texel nudge: the software renderer turns triangle pairs that form a rectangle
    // into a copy whose source rectangle truncates the texture coordinates, and a coordinate a
    // hair below a texel boundary would pull in the row or column before it.
    for (int i = 0; i < vertexCount; ++i) {
        // Maps 0..1 within the frame to its place on the page. For a frame 16 wide whose pixels
        // start at x 1, a u of 0.5 lands on texel 1 + 8 = 9, plus the nudge. Untextured
        // coordinates pass through.
        const float u = e ? e->u0 + (e->u1 - e->u0) * v[i].uv.x + e->biasU : v[i].uv.x;
        const float w = e ? e->v0 + (e->v1 - e->v0) * v[i].uv.y + e->biasV : v[i].uv.y;
        vertices_.push_back({{v[i].position.x, v[i].position.y}, toSdl(v[i].color), {u, w}});
    }
    // Leftover indices that make no full triangle are dropped: 8 become 6.
    for (int i = 0; i < indexCount / 3 * 3; ++i) indices_.push_back(base + idx[i]);
}

// ---------------------------------------------------------------------------------------------
// Lights.

void SdlPainter::beginLightMap(Color ambient) {
    // The scene must be on its own target before the target switches, or batched sprites would be
    // drawn into the light map.
    flush();
    // The map covers just the current clip, so each camera lights its own viewport. If the area is
    // empty or the texture cannot be made, inLightMap_ stays unset, and radialLight and
    // endLightMap then do nothing.
    lightArea_ = hasClip_ ? clip_ : PixelRect{0, 0, width_, height_};
    if (lightArea_.w <= 0 || lightArea_.h <= 0) return;
    // Rounded up so the map reaches the far edge: at a scale of 0.5, an area 1279 wide needs 640
    // texels.
    lightMapW_ = std::max(1, static_cast<int>(std::ceil(lightArea_.w * lightScale_)));
    lightMapH_ = std::max(1, static_cast<int>(std::ceil(lightArea_.h * lightScale_)));
    // The texture only grows, each side on its own, so cameras of different sizes share it without
    // recreating it every frame. A smaller area uses its top left corner.
    if (!lightMap_ || lightW_ < lightMapW_ || lightH_ < lightMapH_) {
        if (lightMap_) SDL_DestroyTexture(lightMap_);
        lightW_ = std::max(lightW_, lightMapW_);
        lightH_ = std::max(lightH_, lightMapH_);
        lightMap_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      lightW_, lightH_);
        if (!lightMap_) {
            Log::error(std::string("cannot create the light map: ") + SDL_GetError());
            // Zero sizes make the next call try again from the start.
            lightW_ = lightH_ = 0;
            return;
        }
        SDL_SetTextureScaleMode(lightMap_, SDL_ScaleModeNearest);
    }
    SDL_SetRenderTarget(renderer_, lightMap_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color c = toSdl(ambient);
    // Overwrites the light left by the previous camera or frame; with blending it could show
    // through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_Rect all{0, 0, lightW_, lightH_};
    ++drawCalls_;
    SDL_RenderFillRect(renderer_, &all);
    inLightMap_ = true;
}

SDL_Texture* SdlPainter::lightTexture(float innerRatio, float intensity, float& colourScale) {
    // One gradient per (inner radius share, intensity above 1) in steps, built once. Up to an
    // intensity of 1 the colour scales the gradient; above it the gradient itself saturates
    // further out, which is what widens the lit core.
    const int ratioStep = std::clamp(static_cast<int>(std::lround(innerRatio * kLightRatioSteps)),
                                     0, kLightRatioSteps - 1);
    // Quarter steps from 1 to 4: an intensity of 2.1 gives 8.4, step 8, a gain of 2. Anything
    // above 4 looks the same as 4.
    const int intensityStep =
        intensity <= 1 ? 4 : std::clamp(static_cast<int>(std::lround(intensity * 4)), 4, 16);
    colourScale = intensity <= 1 ? std::max(intensity, 0.0f) : 1.0f;
    auto key = std::make_pair(ratioStep, intensityStep);
    if (auto it = lightTextures_.find(key); it != lightTextures_.end()) return it->second;
    const float inner = static_cast<float>(ratioStep) / kLightRatioSteps;
    const float gain = static_cast<float>(intensityStep) / 4.0f;
    std::vector<Uint8> px(static_cast<std::size_t>(kLightTextureSize) * kLightTextureSize * 4);
    const float half = kLightTextureSize * 0.5f;
    for (int y = 0; y < kLightTextureSize; ++y)
        for (int x = 0; x < kLightTextureSize; ++x) {
            // Distance from the pixel's centre as a share of the outer radius. The corners lie
            // beyond 1 and stay black, which adds no light.
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            float f = 0;
            if (d <= inner) {
                f = 1;
            } else if (d < 1) {
                // Quadratic fall-off: soft at the rim, bright near the core.
                const float t = (d - inner) / (1 - inner);
                f = (1 - t) * (1 - t);
            }
            // With a gain of 2, any fall-off value from 0.5 up reaches full white, so the bright
            // core spreads past the inner radius.
            const Uint8 v = toByte(f * gain);
            Uint8* p = px.data() + (static_cast<std::size_t>(y) * kLightTextureSize + x) * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       kLightTextureSize, kLightTextureSize);
    if (t) {
        SDL_UpdateTexture(t, nullptr, px.data(), kLightTextureSize * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    } else {
        Log::error(std::string("cannot create a light texture: ") + SDL_GetError());
    }
    // A null is stored too, so a failed texture is reported once and not rebuilt for every light.
    // The map owns the textures until the painter is destroyed.
    lightTextures_[key] = t;
    return t;
}

void SdlPainter::radialLight(Vec2 center, float inner, float outer, Color color, float intensity) {
    if (!inLightMap_ || outer <= 0) return;
    float scale = 1;
    // Both radii are in target pixels, so their ratio picks the gradient and the outer one alone
    // sets the size drawn.
    SDL_Texture* t = lightTexture(inner / outer, intensity, scale);
    if (!t) return;
    const SDL_Color c = toSdl({color.r * scale, color.g * scale, color.b * scale, 1});
    // The gradient is shared by lights of different colours. Each use sets the colour afresh, so
    // it needs no reset.
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    const float k = lightScale_;
    // From target pixels to map texels: subtract the area's corner, then scale. With the area at x
    // 640, a scale of 0.5 and a light at 700 with radius 40, the copy starts at (700 - 640 - 40) *
    // 0.5 = 10 and is 40 wide.
    const SDL_FRect dst{(center.x - static_cast<float>(lightArea_.x) - outer) * k,
                        (center.y - static_cast<float>(lightArea_.y) - outer) * k, outer * 2 * k,
                        outer * 2 * k};
    ++drawCalls_;
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

void SdlPainter::endLightMap() {
    if (!inLightMap_) return;
    inLightMap_ = false;
    // The scene's target comes back first, then its clip, so the multiplied map stays inside the
    // viewport.
    SDL_SetRenderTarget(renderer_, target_);
    applyClip();
    // Modulation multiplies the scene by the map: white leaves a pixel as it was, 128 roughly
    // halves it, black hides it.
    SDL_SetTextureBlendMode(lightMap_, SDL_BLENDMODE_MOD);
    // The map covers ceil(area × scale) texels; stretch exactly that part over the area.
    const SDL_FRect src{0, 0, static_cast<float>(lightArea_.w) * lightScale_,
                        static_cast<float>(lightArea_.h) * lightScale_};
    const SDL_Rect srcPixels{0, 0, lightMapW_, lightMapH_};
    // Dividing the rounded-up size by the scale keeps lights in place. For the 1279 wide area this
    // gives 1280, and the extra column falls outside the clip or the target.
    const SDL_FRect dst{static_cast<float>(lightArea_.x), static_cast<float>(lightArea_.y),
                        static_cast<float>(lightMapW_) / lightScale_,
                        static_cast<float>(lightMapH_) / lightScale_};
    (void)src;
    ++drawCalls_;
    SDL_RenderCopyF(renderer_, lightMap_, &srcPixels, &dst);
}

// ---------------------------------------------------------------------------------------------
// Text.

TTF_Font* SdlPainter::font(const std::string& file, int index, int pixelSize) {
    // Fonts are cached by file and face, not by size. The returned font is shared, and the next
    // call for the same face changes its size, so ask again before measuring or drawing at another
    // size.
    if (!ttfReady_) return nullptr;
    auto key = std::make_pair(file, index);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        // The font library opens the file itself and would wait forever on a FIFO.
        TTF_Font* f = files::isRegularFile(file) ? TTF_OpenFontIndex(file.c_str(), pixelSize, index)
                                                 : nullptr;
        if (!f) {
            // The failure is cached as null, so a missing font is logged once and not opened again
            // for each text.
            Log::error("cannot open the font " + file + ": " + TTF_GetError());
            it = fonts_.emplace(key, nullptr).first;
        } else {
            it = fonts_.emplace(key, f).first;
        }
    }
    if (it->second) TTF_SetFontSize(it->second, pixelSize);
    return it->second;
}

// Fills each line with as much as fits, measured at the font's current size. A wrap width of 0 or
// less breaks only at newlines.
void SdlPainter::layoutText(TTF_Font* f, const std::string& text, int wrapWidth,
                            std::vector<std::string>& lines) const {
    lines.clear();
    auto widthOf = [&](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    };
    std::size_t start = 0;
    // The test includes the end of the text, so a closing newline gives one more, empty line: "a"
    // plus a newline becomes two lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string para = text.substr(start, end - start);
        if (wrapWidth <= 0) {
            lines.push_back(para);
        } else {
            // Tokens: a run of letters, a run of spaces, or one character of a script that
            // breaks anywhere.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t j = i;
                Uint32 cp = nextCodepoint(para, j);
                // Letters are gathered up to the next space or freely breaking character.
                // Otherwise the token is the one character just read.
                if (cp != ' ' && !breaksAnywhere(cp)) {
                    std::size_t k = j;
                    while (k < para.size()) {
                        std::size_t m = k;
                        Uint32 c2 = nextCodepoint(para, m);
                        if (c2 == ' ' || breaksAnywhere(c2)) break;
                        k = m;
                    }
                    j = k;
                }
                const std::string token = para.substr(i, j - i);
                i = j;
                // Spaces at the start of a line are dropped, a paragraph's indentation included.
                if (line.empty() && token == " ") continue;
                std::string candidate = line + token;
                if (widthOf(candidate) <= wrapWidth) {
                    line = std::move(candidate);
                    continue;
                }
                if (!line.empty()) {
                    while (!line.empty() && line.back() == ' ') line.pop_back();
                    // Trailing spaces are gone by now, so they don't shift centred or
                    // right-aligned lines.
                    lines.push_back(line);
                    line.clear();
                    // The space at which the line broke disappears instead of opening the next
                    // one.
                    if (token == " ") continue;
                }
                if (widthOf(token) <= wrapWidth) {
                    line = token;
                    continue;
                }
                // A word wider than the line breaks between characters.
                std::size_t p = 0;
                while (p < token.size()) {
                    std::size_t q = p;
                    nextCodepoint(token, q);
                    std::string next = line + token.substr(p, q - p);
                    // An empty line takes a character even if that alone is too wide, so every
                    // pass moves on. The word's remainder stays in line, and the next word may
                    // join it.
                    if (!line.empty() && widthOf(next) > wrapWidth) {
                        lines.push_back(line);
                        line = token.substr(p, q - p);
                    } else {
                        line = std::move(next);
                    }
                    p = q;
                }
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
        }
        if (end == text.size()) break;
        start = end + 1;
    }
}

bool SdlPainter::buildText(TextEntry& e, const TextPaint& t) {
    // The old texture goes first, so a failed build leaves nothing to draw, not stale text.
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    e.w = e.h = 0;
    if (e.text.empty()) return true;
    TTF_Font* f = font(e.file, e.faceIndex, e.pixelSize);
    if (!f) return false;
    // Spacing is kept in whole thousandths, 1.5 as 1500, so that text can compare it exactly.
    const float spacing = static_cast<float>(e.spacing) / 1000.0f;
    std::vector<std::string> lines;
    auto blockHeight = [&](TTF_Font* fnt, std::size_t n) {
        const int skip = TTF_FontLineSkip(fnt), height = TTF_FontHeight(fnt);
        // Only the gaps between lines are scaled by the spacing. Three lines with a skip of 20, a
        // spacing of 1.5 and a height of 18 take 60 + 18 = 78 pixels.
        return n == 0 ? 0
                      : static_cast<int>(std::lround(static_cast<float>(skip) * spacing *
                                                     static_cast<float>(n - 1))) +
                            height;
    };
    auto maxWidth = [&](TTF_Font* fnt) {
        int mw = 0;
        for (const auto& l : lines) {
            int w = 0, h = 0;
            TTF_SizeUTF8(fnt, l.c_str(), &w, &h);
            mw = std::max(mw, w);
        }
        return mw;
    };
    int size = e.pixelSize;
    if (e.bestFit) {
        // The largest size whose wrapped text fits the rectangle.
        int lo = std::max(1, std::min(e.minSize, e.pixelSize)), hi = e.pixelSize, best = lo;
        // A binary search, relying on larger sizes not fitting once a smaller one fails. From 10
        // to 20 it tries 15, then 18 if that fits. When nothing fits, the smallest size is used
        // and the text overflows.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            TTF_Font* fm = font(e.file, e.faceIndex, mid);
            layoutText(fm, e.text, t.wrap ? e.wrapWidth : 0, lines);
            // Wrapped lines have already been broken to the width, so only their height is tested.
            const bool fits = blockHeight(fm, lines.size()) <= e.rectHeight &&
                              (t.wrap || maxWidth(fm) <= e.wrapWidth);
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
        // The search left the shared font at the last size it tried, so the chosen size is set
        // again and the lines are laid out anew below.
        f = font(e.file, e.faceIndex, size);
    }
    layoutText(f, e.text, t.wrap ? e.wrapWidth : 0, lines);
    const int w = std::max(1, maxWidth(f));
    const int h = std::max(1, blockHeight(f, lines.size()));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return false;
    // Transparent white, with white glyphs on it: the colour is applied when drawing, so a colour
    // change needs no rebuild.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    const int skip = TTF_FontLineSkip(f);
    // The column of a three by three grid: 0 left, 1 centre, 2 right. The row is applied in text.
    const int col = e.align % 3;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // Copies glyph pixels with their alpha as they are, instead of blending them into the
        // block.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{col == 0   ? 0
                     : col == 1 ? (w - s->w) / 2
                                : w - s->w,
                     static_cast<int>(
                         std::lround(static_cast<float>(skip) * spacing * static_cast<float>(i))),
                     s->w, s->h};
        SDL_BlitSurface(s, nullptr, block, &dst);
        SDL_FreeSurface(s);
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!e.texture) return false;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.w = w;
    e.h = h;
    return true;
}

void SdlPainter::text(const TextPaint& t) {
    // Text is copied directly, so shapes batched before it must be drawn first to stay underneath.
    flush();
    if (t.text.empty() || t.color.a <= 0) return;
    const Fonts::Face* face = Fonts::resolve(t.font);
    if (!face) return;
    // Each owner has one entry. An owner that draws two different texts in a frame would rebuild
    // its texture both times.
    TextEntry& e = texts_[t.owner];
    e.lastUsed = frame_;
    // Rounding means that small changes in size cause no rebuild, and a size of 0 becomes 1.
    const int px = std::clamp(static_cast<int>(std::lround(t.pixelSize)), 1, kMaxTextPixels);
    const int minPx = std::clamp(static_cast<int>(std::lround(t.minPixelSize)), 1, kMaxTextPixels);
    const int spacing = static_cast<int>(std::lround(t.lineSpacing * 1000));
    const int align = static_cast<int>(t.alignment);
    // Without wrapping or best fit, the width stays 0, so a change in the rectangle's width alone
    // rebuilds nothing.
    const int wrapW = t.wrap || t.bestFit ? t.rect.w : 0;
    // Colour and position are not compared, as they are applied at drawing. The face is compared
    // with the requested one, since file may hold a fallback and would then differ every frame.
    const bool same = e.built && e.text == t.text && e.pixelSize == px && e.wrapWidth == wrapW &&
                      e.rectHeight == t.rect.h && e.spacing == spacing && e.align == align &&
                      e.bestFit == t.bestFit && e.minSize == minPx && e.requested == face->file &&
                      e.requestedIndex == face->index;
    if (!same) {
        e.text.assign(t.text.begin(), t.text.end());
        e.pixelSize = px;
        e.minSize = minPx;
        e.wrapWidth = wrapW;
        e.rectHeight = t.rect.h;
        e.spacing = spacing;
        e.align = align;
        e.bestFit = t.bestFit;
        e.requested = face->file;
        e.requestedIndex = face->index;
        e.file = face->file;
        e.faceIndex = face->index;
        // A face that cannot show every character gives way to the first fallback that can (the
        // locale's font, then the other locales').
        auto showsAll = [&](const std::string& file, int index) {
            TTF_Font* f = font(file, index, px);
            if (!f) return false;
            for (std::size_t i = 0; i < e.text.size();) {
                const Uint32 cp = nextCodepoint(e.text, i);
                // Spaces and control characters need no glyph, so a newline cannot rule a font
                // out.
                if (cp > ' ' && !TTF_GlyphIsProvided32(f, cp)) return false;
            }
            return true;
        };
        // If no fallback has every character either, the requested face stays.
        if (!showsAll(e.file, e.faceIndex))
            for (const Fonts::Face* fb : Fonts::fallbacks())
                if (showsAll(fb->file, fb->index)) {
                    e.file = fb->file;
                    e.faceIndex = fb->index;
                    break;
                }
        buildText(e, t);
        // Set even after a failure, so a text that cannot be built waits for changed inputs
        // instead of trying every frame.
        e.built = true;
    }
    if (!e.texture) return;
    // An alignment of 5 gives column 2 and row 1: right, in the middle. A block larger than its
    // rectangle gets negative offsets when centred: 120 in 100 starts 10 pixels to the left.
    const int col = align % 3, row = align / 3;
    SDL_Rect dst{t.rect.x + (col == 0   ? 0
                             : col == 1 ? (t.rect.w - e.w) / 2
                                        : t.rect.w - e.w),
                 t.rect.y + (row == 0   ? 0
                             : row == 1 ? (t.rect.h - e.h) / 2
                                        : t.rect.h - e.h),
                 e.w, e.h};
    const SDL_Color c = toSdl(t.color);
    SDL_SetTextureColorMod(e.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(e.texture, c.a);
    ++drawCalls_;
    SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
}

void SdlPainter::dropUnusedText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            // erase returns the next entry, which keeps the loop valid. An owner that comes back
            // later starts with a fresh entry and builds its texture again.
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace md
