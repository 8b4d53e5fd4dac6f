/*
 * Recolours the handle's image on trigger contact and restores the colour read in Start, with no
 * check of what was touched; without an Image it does nothing.
 */
#include "ui/HandleScript.h"

#include "engine/ui/Image.h"

namespace md {

Ref<JoyStickManager> JoyStickManager::instance;

void HandleScript::Start() {
    if (Image* image = GetComponent<Image>()) ogColor = image->color;
}

void HandleScript::OnTriggerEnter2D(Collider2D*) {
    if (Image* image = GetComponent<Image>()) image->color = {1, 0, 0, 1};
}

void HandleScript::OnTriggerExit2D(Collider2D*) {
    if (Image* image = GetComponent<Image>()) image->color = ogColor;
}

MD_REGISTER_COMPONENT(HandleScript)
MD_REGISTER_COMPONENT(JoyStickManager)

}  // namespace md
