#pragma once
// Meshes from vertices, texture coordinates and triangles (the enemy field-of-view cone, simple
// shapes). A MeshFilter holds the mesh; the MeshRenderer on the same object draws it in the
// object's space, with an optional sprite frame as its texture.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace md {

class Mesh {
  public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;        // one per vertex, 0..1 across the texture; missing ones are 0
    std::vector<int> triangles;  // three vertex indices per triangle
    std::vector<Color> colors;   // one per vertex; missing ones are white

    // Keeps the capacity, so that a mesh rebuilt every frame allocates nothing.
    void Clear();
    void setVertices(const std::vector<Vec3>& v) { vertices.assign(v.begin(), v.end()); }
    void setUVs(const std::vector<Vec2>& v) { uv.assign(v.begin(), v.end()); }
    void setTriangles(const std::vector<int>& t) { triangles.assign(t.begin(), t.end()); }
    void setColors(const std::vector<Color>& c) { colors.assign(c.begin(), c.end()); }

    // Local-space box of the vertices; false when there are none.
    bool localBounds(Bounds2& out) const;
    // False (with the reason) when a triangle names a vertex that does not exist.
    bool valid(std::string* why = nullptr) const;
};

class MeshFilter : public Component {
    MD_COMPONENT(MeshFilter, Component)
    MeshFilter() = default;
    // A copy shares the original's mesh until it is given its own.
    MeshFilter(const MeshFilter&) = default;

    // The mesh drawn; shared between copies (like a shared asset). Setting a new one replaces it.
    std::shared_ptr<Mesh> mesh;

    // A mesh can also come from data: these build the mesh when the object is created.
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    std::vector<Color> colors;

    void Awake() override;

    static void describe(ClassBuilder<MeshFilter>& b) {
        b.field("vertices", &MeshFilter::vertices)
            .field("uv", &MeshFilter::uv)
            .field("triangles", &MeshFilter::triangles)
            .field("colors", &MeshFilter::colors);
    }
};

class MeshRenderer : public Renderer {
    MD_COMPONENT(MeshRenderer, Renderer)
    Color color{1, 1, 1, 1};
    // Texture: a sprite frame name; empty draws the vertex colours times color.
    std::string sprite;
    std::string material = "Default";

    bool worldBounds(Bounds2& out) const override;
    void draw(RenderContext& ctx) override;

    static void describe(ClassBuilder<MeshRenderer>& b) {
        b.field("color", &MeshRenderer::color)
            .field("sprite", &MeshRenderer::sprite)
            .field("material", &MeshRenderer::material);
    }

  private:
    const Mesh* drawableMesh() const;
};

}  // namespace md
