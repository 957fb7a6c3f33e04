/*
 * Shows the calculation board and turns taps and typed keys into steps of the NumbersBoard it
 * refers to. Each number or operator is first offered to that board, and the nodes then follow the
 * step it returns, so the picture keeps up with the rules. Plates, signs and results are stored by
 * line, while used tiles are stacked in picking order for undo to release. The add methods build
 * hidden nodes under layer_, and open() then makes the board playable.
 */
#include "numbers/NumbersBoardView.h"

#include <utility>

#include "core/Button.h"
#include "core/KeyShortcuts.h"
#include "core/Layout.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "numbers/NumberElement.h"

using engine::Vec2;

namespace {

constexpr std::array<float, NumbersBoardView::kTiles> kTileX = {68, 234, 404, 572, 734, 894};
constexpr float kTileY = 508;
// Rows of lines 1 to 5, columns of the left number, operator, right number, "=", result.
constexpr std::array<float, NumbersBoardView::kLines> kRowY = {414, 340, 264, 190, 114};
constexpr float kLeftX = 114, kOperatorX = 280, kRightX = 446, kEqualX = 572, kResultX = 692;
constexpr Vec2 kOperatorPanelPos{832, 0};
// Positions are relative to the operator panel: x 62 on a panel at 832 lands at 894, the column of
// the sixth tile.
constexpr std::array<Vec2, 4> kOperatorButtonPos = {Vec2{62, 398}, Vec2{62, 284}, Vec2{62, 168},
                                                    Vec2{62, 54}};
// The order follows the operator codes 1 to 4, here and in kOperatorSigns, since both are indexed
// with op - 1.
constexpr std::array<const char*, 4> kOperatorButtons = {"bt_chiffres_plus", "bt_chiffres_soustract",
                                                         "bt_chiffres_multiply", "bt_chiffres_divide"};
// The signs a player reads on the board: plus, minus (U+2212), times and divided by.
constexpr std::array<const char*, 4> kOperatorSigns = {"+", "\u2212", "\u00D7", "\u00F7"};
constexpr uint8_t kTypedOpacity = 120;

constexpr const char* kShowSound = "Sounds/apparition.m4v";
constexpr const char* kDropSound = "Sounds/item_drop.m4v";
constexpr const char* kBackSound = "Sounds/item_back.m4v";

engine::Audio* audio() {
    return engine::Audio::getInstance();
}

engine::Sprite* frame(const std::string& name, const Vec2& pos) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    sprite->setPosition(pos);
    return sprite;
}

}  // namespace

// Only a reference is kept, so the board must outlive the view. ChiffresScene declares its round
// before this view, so the round is built first and destroyed last.
NumbersBoardView::NumbersBoardView(NumbersBoard& board) : board_(board) {}

NumbersBoardView::~NumbersBoardView() = default;

// One label serves every line: showTyped moves it to the slot being filled. It sits at depth 3,
// above the plates and tiles at depth 2.
void NumbersBoardView::addTypedLabel() {
    typedLabel_ = engine::Label::create("", layout::kFont, NumberElement::kFontSize);
    typedLabel_->setColor(NumberElement::kTextColor);
    typedLabel_->setOpacity(kTypedOpacity);
    typedLabel_->setVisible(false);
    layer_->addChild(typedLabel_, 3);
}

void NumbersBoardView::addOperators() {
    operatorPanel_ = engine::Sprite::create();
    operatorPanel_->setPosition(kOperatorPanelPos);
    layer_->addChild(operatorPanel_, 2);
    // The menu callback has no parameter for the operator, so each button gets its own
    // instantiation of pressOperator.
    const std::array<engine::SEL_MenuHandler, 4> handlers = {
        engine::menuSelector(&NumbersBoardView::pressOperator<NumbersBoard::kAdd>),
        engine::menuSelector(&NumbersBoardView::pressOperator<NumbersBoard::kSubtract>),
        engine::menuSelector(&NumbersBoardView::pressOperator<NumbersBoard::kMultiply>),
        engine::menuSelector(&NumbersBoardView::pressOperator<NumbersBoard::kDivide>)};
    for (size_t i = 0; i < operatorButtons_.size(); ++i) {
        operatorButtons_[i] = Button::buttonWithSpriteFrame(kOperatorButtons[i], this, handlers[i], false,
                                                            kOperatorButtonPos[i]);
        operatorButtons_[i]->setIsVisible(false);
        operatorPanel_->addChild(operatorButtons_[i]);
    }
    operatorPanel_->setVisible(false);
}

void NumbersBoardView::addEqualSigns() {
    for (int line = 0; line < kLines; ++line) {
        engine::Sprite* equal = frame("ct_chiffres_egal.png", Vec2(kEqualX, kRowY[line]));
        equal->setVisible(false);
        layer_->addChild(equal, 1);
        equalSigns_[line] = equal;
    }
}

// Creates drawn tile k, hidden, and shows it with a sound after `delay` seconds, so different
// delays reveal the tiles one by one.
void NumbersBoardView::addTile(int k, int value, float delay) {
    static const std::array<engine::SEL_MenuHandler, kTiles> handlers = {
        engine::menuSelector(&NumbersBoardView::pressTileK<0>),
        engine::menuSelector(&NumbersBoardView::pressTileK<1>),
        engine::menuSelector(&NumbersBoardView::pressTileK<2>),
        engine::menuSelector(&NumbersBoardView::pressTileK<3>),
        engine::menuSelector(&NumbersBoardView::pressTileK<4>),
        engine::menuSelector(&NumbersBoardView::pressTileK<5>)};
    NumberElement* tile =
        NumberElement::NumberElementWithValue(this, handlers[k], value, Vec2(kTileX[k], kTileY), false);
    layer_->addChild(tile, 2);
    tile->setIsVisible(false);
    // The reveal only makes the tile visible; it stays disabled until open(), so nothing can be
    // picked during the draw.
    tile->setIsEnabled(false);
    tile->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::Show::create(),
        engine::CallFunc::create([] { audio()->playEffect(kShowSound); }),
    }));
    tiles_[k] = tile;
}

// Needs addOperators() and all six addTile() calls before it, because the pointers are used
// without a null test.
void NumbersBoardView::open() {
    operatorPanel_->setVisible(true);
    for (Button* b : operatorButtons_) b->setIsVisible(true);
    for (NumberElement* tile : tiles_) tile->setIsEnabled(true);
}

// A tile not yet added reads as 0, which is no plate's value.
std::array<int, NumbersBoardView::kTiles> NumbersBoardView::tileValues() const {
    std::array<int, kTiles> values{};
    for (int k = 0; k < kTiles; ++k) values[k] = tiles_[k] ? tiles_[k]->getValue() : 0;
    return values;
}

// The tile is greyed and stacked only once the board has accepted its number, so a refused pick
// leaves no trace for undo to release.
bool NumbersBoardView::pressTile(int k) {
    NumberElement* tile = tiles_[static_cast<size_t>(k)];
    if (!tile || !setNumber(tile->getValue())) return false;
    tile->setUsed();
    usedTiles_.emplace_back(tile);
    return true;
}

bool NumbersBoardView::pressResult(int line) {
    // No line follows the fifth: its result cannot be used.
    if (line >= kLines - 1) return false;
    NumberElement* tile = results_[static_cast<size_t>(line)];
    if (!tile || !setNumber(tile->getValue())) return false;
    tile->setUsed();
    usedTiles_.emplace_back(tile);
    return true;
}

// Offers n to the board and draws it where the returned step says. When that completes a line, as
// 7 does after 25 and +, the step also carries the result, 32, and its tile is added. A negative
// result means the line is not complete.
bool NumbersBoardView::setNumber(int n) {
    const NumbersBoard::NumberStep step = board_.enterNumber(n);
    if (!step.accepted) return false;
    const size_t line = static_cast<size_t>(step.line);
    NumberElement* plate =
        NumberElement::NumberWithValue(n, Vec2(step.right ? kRightX : kLeftX, kRowY[line]));
    layer_->addChild(plate, 2);
    (step.right ? rightPlates_ : leftPlates_)[line] = plate;
    if (step.result >= 0) addResultTile(step.line, step.result);
    audio()->playEffect(kDropSound);
    return true;
}

void NumbersBoardView::setOperator(int op) {
    const NumbersBoard::OperatorStep step = board_.chooseOperator(op);
    const size_t line = static_cast<size_t>(step.line);
    // This comes before the accepted test: a new operator can take the old sign away and still be
    // refused, leaving the slot empty.
    if (step.replaced) {
        layer_->removeChild(operatorPlates_[line], true);
        operatorPlates_[line] = nullptr;
    }
    if (!step.accepted) return;
    engine::Sprite* plate = frame("ct_chiffres_plaque.png", Vec2(kOperatorX, kRowY[line]));
    plate->setOpacity(0);
    engine::Label* sign = engine::Label::create(kOperatorSigns[static_cast<size_t>(op - 1)], layout::kFont,
                                                NumberElement::kFontSize);
    sign->setColor(NumberElement::kTextColor);
    sign->setPosition(NumberElement::kLabelInPlate);
    plate->addChild(sign);
    layer_->addChild(plate, 2);
    operatorPlates_[line] = plate;
    // An operator can complete a line too, so its step is checked for a result just as a number's
    // is.
    if (step.result >= 0) addResultTile(step.line, step.result);
    audio()->playEffect(kDropSound);
}

// Takes the operator through the same path as its button, adding the refusal sound a key needs.
// `op` must be 1 to 4.
void NumbersBoardView::typeOperator(int op) {
    Button* button = operatorButtons_[static_cast<size_t>(op - 1)];
    // The line is read before setOperator, which may complete it and change the board's current
    // line. It can also be past the last one when the board is full, hence the range test before
    // it is used as an index.
    const int line = board_.line();
    if (!button->takesTaps() || line > kLines - 1) {
        refuse();
        return;
    }
    setOperator(op);
    // No sign on that line means the operator was not placed, so the key is answered as refused.
    if (!operatorPlates_[static_cast<size_t>(line)]) refuse();
}

// A completed line: its "=" and its result, a tile the next lines may use.
void NumbersBoardView::addResultTile(int line, int result) {
    // One handler for each line, as the callback cannot carry the line. The fifth result gets a
    // pressable tile as well, but pressResult turns it down.
    const std::array<engine::SEL_MenuHandler, kLines> handlers = {
        engine::menuSelector(&NumbersBoardView::pressResultL<0>),
        engine::menuSelector(&NumbersBoardView::pressResultL<1>),
        engine::menuSelector(&NumbersBoardView::pressResultL<2>),
        engine::menuSelector(&NumbersBoardView::pressResultL<3>),
        engine::menuSelector(&NumbersBoardView::pressResultL<4>)};
    const size_t l = static_cast<size_t>(line);
    NumberElement* tile =
        NumberElement::NumberElementWithValue(this, handlers[l], result, Vec2(kResultX, kRowY[l]), true);
    layer_->addChild(tile, 2);
    results_[l] = tile;
    equalSigns_[l]->setVisible(true);
}

void NumbersBoardView::remove(engine::Node* node) {
    if (node) layer_->removeChild(node, true);
}

// Takes back the board's last step and removes just the nodes that step names. With an empty
// history it does nothing, not even play the sound.
void NumbersBoardView::undo() {
    if (board_.history().empty()) return;
    audio()->playEffect(kBackSound);
    const NumbersBoard::UndoStep step = board_.undo();
    const size_t line = static_cast<size_t>(step.line);
    if (step.result) {
        remove(results_[line]);
        results_[line] = nullptr;
        equalSigns_[line]->setVisible(false);
    }
    // std::exchange empties the slot as the node is removed, so no pointer to a removed plate
    // stays behind; remove() accepts a null one.
    if (step.left) remove(std::exchange(leftPlates_[line], nullptr));
    if (step.right) remove(std::exchange(rightPlates_[line], nullptr));
    if (step.op) remove(std::exchange(operatorPlates_[line], nullptr));
    // The last tile picked is the first released: after 25 then 7, the first release frees the 7
    // and the next the 25. Steps that placed no number leave the stack alone.
    if (step.releasesTile && !usedTiles_.empty()) {
        usedTiles_.back()->setUnused();
        usedTiles_.pop_back();
    }
}

void NumbersBoardView::clear() {
    board_.clear();
    audio()->playEffect(kBackSound);
    for (size_t line = 0; line < static_cast<size_t>(kLines); ++line) {
        for (engine::Node* node : std::initializer_list<engine::Node*>{
                 leftPlates_[line], operatorPlates_[line], rightPlates_[line], results_[line]})
            remove(node);
        leftPlates_[line] = nullptr;
        operatorPlates_[line] = nullptr;
        rightPlates_[line] = nullptr;
        results_[line] = nullptr;
        equalSigns_[line]->setVisible(false);
    }
    // The stack may name result tiles that were just removed, so it is dropped, and the six drawn
    // tiles are restored directly instead of through it.
    usedTiles_.clear();
    for (NumberElement* tile : tiles_)
        if (tile) tile->setUnused();
}

// The digits waiting show, faded, where their number will go.
void NumbersBoardView::showTyped(const NumberTyping& typing) {
    // Nothing shows while an operator is expected or once the board is full; the line test also
    // keeps the kRowY index below in range.
    const bool shown =
        typing.isWaiting() && board_.line() < kLines && board_.entry() != NumbersBoard::kOperator;
    typedLabel_->setVisible(shown);
    if (!shown) return;
    typedLabel_->setString(typing.typed());
    typedLabel_->setPosition(Vec2(board_.entry() == NumbersBoard::kLeft ? kLeftX : kRightX,
                                  kRowY[static_cast<size_t>(board_.line())]));
}

void NumbersBoardView::hideTyped() {
    typedLabel_->setVisible(false);
}

std::vector<int> NumbersBoardView::freeValues() const {
    std::vector<int> values;
    auto add = [&values](const NumberElement* tile) {
        const bool free = tile && tile->getButton() && tile->getButton()->takesTaps();
        values.push_back(free ? tile->getValue() : -1);
    };
    for (const NumberElement* tile : tiles_) add(tile);
    // The fifth line's result cannot be used.
    for (int line = 0; line < kLines - 1; ++line) add(results_[static_cast<size_t>(line)]);
    return values;
}

// Reverses the order of freeValues(): index 2 is the third drawn tile, and index 7 is 7 - 6 = 1,
// the result of the second line.
bool NumbersBoardView::pick(int tile) {
    return tile < kTiles ? pressTile(tile) : pressResult(tile - kTiles);
}

void NumbersBoardView::refuse() {
    KeyShortcuts::playRefused();
}
