/*
 * Holds mesh data and draws it in the object's space. A filter can build its mesh from its data
 * fields in Awake; the renderer looks that filter up on its own object each time, takes the
 * vertices to world space for bounds and drawing, and passes them to the painter with the mesh's
 * own indices.
 */
#include "engine/render/Mesh.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprites.h"

namespace md {

MD_REGISTER_COMPONENT(MeshFilter)
MD_REGISTER_COMPONENT(MeshRenderer)

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    colors.clear();
}

bool Mesh::localBounds(Bounds2& out) const {
    if (vertices.empty()) return false;
    out = Bounds2::at(vertices[0].xy());
    for (const Vec3& v : vertices) out.include(v.xy());
    return true;
}

bool Mesh::valid(std::string* why) const {
    if (triangles.size() % 3 != 0) {
        if (why) *why = "the triangle list's length is not a multiple of 3";
        return false;
    }
    for (int i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            if (why) *why = "triangle index " + std::to_string(i) + " names no vertex";
            return false;
        }
    return true;
}

void MeshFilter::Awake() {
    // A mesh that is already set, by code or shared from a copied filter, wins over the data
    // fields.
    if (mesh || vertices.empty()) return;
    mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices;
    mesh->uv = uv;
    mesh->triangles = triangles;
    mesh->colors = colors;
    std::string why;
    // A faulty mesh is reported but kept; draw() checks it again and skips it.
    if (!mesh->valid(&why)) Log::error("MeshFilter on \"" + name() + "\": " + why);
}

// Null unless there is a filter with vertices and at least one whole triangle. The pointer is
// borrowed from the filter's shared mesh, so use it at once and do not store it.
const Mesh* MeshRenderer::drawableMesh() const {
    const MeshFilter* f = gameObject() ? GetComponent<MeshFilter>() : nullptr;
    if (!f || !f->mesh || f->mesh->vertices.empty() || f->mesh->triangles.size() < 3)
        return nullptr;
    return f->mesh.get();
}

bool MeshRenderer::worldBounds(Bounds2& out) const {
    const Mesh* m = drawableMesh();
    if (!m) return false;
    const Affine2 t = transform().localToWorld();
    out = Bounds2::at(t.apply(m->vertices[0]).xy());
    // Each vertex is transformed, not just the corners of a local box, so a rotated mesh still
    // gets a tight box.
    for (const Vec3& v : m->vertices) out.include(t.apply(v).xy());
    return true;
}

void MeshRenderer::draw(RenderContext& ctx) {
    const Mesh* m = drawableMesh();
    if (!m) return;
    // Bad indices would read past the vertices; such a mesh is skipped (the filter reported it
    // when it came from data; code-built meshes are checked here, cheaply).
    if (!m->valid()) return;
    const Affine2 t = transform().localToWorld();
    auto& verts = paintVertexScratch();
    // No clear is needed, because the loop overwrites every element.
    verts.resize(m->vertices.size());
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
        Color c = i < m->colors.size() ? m->colors[i] : Color{1, 1, 1, 1};
        c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
        verts[i] = {ctx.view.toPixels(t.apply(m->vertices[i]).xy()), c,
                    i < m->uv.size() ? m->uv[i] : Vec2{}};
    }
    const int indexCount = static_cast<int>(m->triangles.size() / 3 * 3);
    ctx.painter.triangles(Sprites::find(sprite), verts.data(), static_cast<int>(verts.size()),
                          m->triangles.data(), indexCount, materialNamed(material));
}

}  // namespace md
