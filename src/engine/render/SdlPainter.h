#pragma once
// The SDL_Renderer implementation of Painter: sprite frames packed into atlas pages at load (with
// a white twin of each page for the flash material), quads and triangles batched into
// SDL_RenderGeometry calls, the lights' darkness layer in a target texture multiplied over the
// world, and text through SDL2_ttf cached per label. Internal to the render module.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Painter.h"

namespace md {

class SdlPainter final : public Painter {
  public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Drawing goes into `target` (a target texture of the given size) until endFrame.
    void beginFrame(SDL_Texture* target, int width, int height);
    void endFrame();
    // Copies, geometry batches and fills handed to the renderer since beginFrame.
    int drawCalls() const { return drawCalls_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void setClip(const PixelRect* rect) override;
    void fill(Color color) override;
    void quad(const SpriteFrame* frame, const Vec2 corners[4], Color tint,
              PaintMaterial material) override;
    void triangles(const SpriteFrame* frame, const PaintVertex* vertices, int vertexCount,
                   const int* indices, int indexCount, PaintMaterial material) override;
    void beginLightMap(Color ambient) override;
    void radialLight(Vec2 center, float innerRadius, float outerRadius, Color color,
                     float intensity) override;
    void endLightMap() override;
    void text(const TextPaint& text) override;

  private:
    struct AtlasEntry {
        int page = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        SDL_Rect src{};              // the frame's pixels on its page
        float biasU = 0, biasV = 0;  // a quarter texel, in texture coordinates
        bool opaque = false;         // every pixel fully opaque: drawn without blending
    };
    struct Page {
        SDL_Texture* normal = nullptr;
        SDL_Texture* flash = nullptr;
    };
    struct TextEntry {
        std::string text;
        std::string requested;  // the face asked for (file may be the locale's fallback)
        int requestedIndex = 0;
        bool built = false;
        std::string file;
        int faceIndex = 0;
        int pixelSize = 0, wrapWidth = 0, rectHeight = 0, minSize = 0;
        int spacing = 0, align = 0;
        bool bestFit = false;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int offsetY = 0;
        std::uint64_t lastUsed = 0;
    };

    void ensureAtlas();
    void dropAtlas();
    const AtlasEntry* entryFor(const SpriteFrame* frame);
    SDL_Texture* textureFor(const AtlasEntry* e, PaintMaterial material) const;
    void batch(SDL_Texture* texture, PaintMaterial material);
    void flush();
    void applyClip();
    TTF_Font* font(const std::string& file, int index, int pixelSize);
    void layoutText(TTF_Font* f, const std::string& text, int wrapWidth,
                    std::vector<std::string>& lines) const;
    bool buildText(TextEntry& e, const TextPaint& t);
    void dropUnusedText();

    SDL_Renderer* renderer_;
    SDL_Texture* target_ = nullptr;
    int width_ = 0, height_ = 0;
    PixelRect clip_;
    bool hasClip_ = false;

    std::vector<Page> pages_;
    std::unordered_map<const SpriteFrame*, AtlasEntry> entries_;
    std::uint64_t atlasGeneration_ = 0;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    PaintMaterial batchMaterial_ = PaintMaterial::Normal;
    bool batchOpen_ = false;

    SDL_Texture* lightTexture(float innerRatio, float intensity, float& colourScale);
    std::map<std::pair<int, int>, SDL_Texture*> lightTextures_;
    SDL_Texture* lightMap_ = nullptr;
    int lightW_ = 0, lightH_ = 0;
    bool inLightMap_ = false;
    PixelRect lightArea_;
    // The light map is drawn at a fraction of the viewport's resolution and stretched smoothly:
    // light is soft anyway, and it costs a sixteenth of the fill.
    float lightScale_ = 0.25f;
    int lightMapW_ = 0, lightMapH_ = 0;

    bool ttfReady_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, TextEntry> texts_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace md
