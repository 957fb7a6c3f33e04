/*
 * Puts a panel, a centred text and a notebook picture on a round's board, and keeps the three
 * nodes so that remove can take them off again.
 */
#include "round/ThinkingNote.h"

#include "core/Layout.h"
#include "core/LocalizedStrings.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

void ThinkingNote::show(engine::Node* board, const Look& look) {
    engine::Sprite* panel = layout::addSprite(board, look.panel, look.panelAt, look.z);
    if (look.panelScale != 1) panel->setScale(look.panelScale);
    nodes_ = {panel,
              layout::addCentredLabel(board, gLocalizedString(look.textKey), 38.5f, layout::kGrey,
                                      look.textAt, look.z),
              layout::addSprite(board, "GFX/COMMON/ct_carnet_wait.png", look.notebookAt, look.z)};
}

void ThinkingNote::remove() {
    for (engine::Node* n : nodes_) n->removeFromParent();
    // Emptied so that a second remove finds nothing to take off.
    nodes_.clear();
}
