/*
 * Links three image buttons to three callbacks: build stores the actions and puts the hidden
 * buttons on the board, show switches them together, and each press handler calls its stored
 * function. The handlers call without testing, so build needs all three actions filled: an empty
 * std::function throws when called.
 */
#include "round/EntryButtons.h"

#include "core/Button.h"

void EntryButtons::build(engine::Node* board, const Places& places, Actions actions) {
    actions_ = std::move(actions);
    undo_ = Button::buttonWithImage("GFX/COMMON/bt_annuler", this,
                                    engine::menuSelector(&EntryButtons::pressUndo), false, places.undo);
    clear_ = Button::buttonWithImage("GFX/COMMON/bt_tout_annuler", this,
                                     engine::menuSelector(&EntryButtons::pressClear), false, places.clear);
    validate_ =
        Button::buttonWithImage("GFX/COMMON/bt_valider", this,
                                engine::menuSelector(&EntryButtons::pressValidate), false, places.validate);
    for (Button* b : {undo_, clear_, validate_}) {
        b->setIsVisible(false);
        // The validate button takes its own depth, the other two share one.
        board->addChild(b, b == validate_ ? places.validateZ : places.z);
    }
}

void EntryButtons::show(bool shown) {
    for (Button* b : {undo_, clear_, validate_}) b->setIsVisible(shown);
}

void EntryButtons::pressUndo(engine::Ref* /*sender*/) {
    actions_.undo();
}

void EntryButtons::pressClear(engine::Ref* /*sender*/) {
    actions_.clear();
}

void EntryButtons::pressValidate(engine::Ref* /*sender*/) {
    actions_.validate();
}
