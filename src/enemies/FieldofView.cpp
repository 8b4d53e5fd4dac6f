/*
 * Each start hook does its work once: one builds a separate mesh for its own object, the other
 * looks up a renderer.
 */
#include "enemies/FieldofView.h"

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

namespace md {

void FieldofView::Start() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{0, 0, 0}, {50, 0, 0}, {0, -50, 0}});
    mesh->setUVs({{0, 0}, {0, 0}, {0, 0}});
    // With x right and y up, this order runs clockwise.
    mesh->setTriangles({0, 1, 2});
    filter->mesh = std::move(mesh);
}

void SpriteSortOrder::Start() {
    theBody = GetComponent<SpriteRenderer>();
}

MD_REGISTER_COMPONENT(FieldofView)
MD_REGISTER_COMPONENT(SpriteSortOrder)

}  // namespace md
