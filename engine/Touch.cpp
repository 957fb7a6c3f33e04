/*
 * Routes touches, scrolling and keys to registered delegates. touchBegan offers a new touch in
 * priority order and records who claims it; deliver then sends its moves and its end or
 * cancellation to those claimants alone. Delegates may add or remove delegates or cancel touches
 * from inside a callback, so the loops run over copies and check that a delegate is still
 * registered before calling it. While dispatching_ is above zero, removed touch entries are only
 * flagged, and compact erases them once it is back to zero.
 */
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {
float gMinimumTouchSize = 0;
}

void setMinimumTouchSize(float designPoints) {
    gMinimumTouchSize = designPoints > 0 ? designPoints : 0;
}

float minimumTouchSize() {
    return gMinimumTouchSize;
}

// Grows a touch box around its own centre until it reaches the minimum size, and never shrinks it.
Rect touchBoxOf(const Node* node, const Rect& local) {
    if (gMinimumTouchSize <= 0 || !node) return local;
    const AffineTransform t = node->nodeToWorldTransform();
    // The lengths of the transformed x and y axes give the node's scale even when it is rotated.
    // The minimum is divided by them to bring it into local units: a minimum of 80 at scale 0.5
    // needs 160, so a box 100 wide gains 30 on each side.
    const float sx = std::sqrt(t.a * t.a + t.b * t.b), sy = std::sqrt(t.c * t.c + t.d * t.d);
    // Written as a negation so that NaN is caught along with zero, which could not be divided by.
    if (!(sx > 0) || !(sy > 0)) return local;
    const float w = std::max(local.size.width, gMinimumTouchSize / sx);
    const float h = std::max(local.size.height, gMinimumTouchSize / sy);
    const float cx = local.minX() + local.size.width / 2, cy = local.minY() + local.size.height / 2;
    return Rect(cx - w / 2, cy - h / 2, w, h);
}

TouchDispatcher::~TouchDispatcher() {
    // Releases the map's references without telling the delegates.
    for (auto& [id, a] : active_) a.touch->release();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate || hasDelegate(delegate)) return;
    Entry e{delegate, priority, swallows, nextOrder_++, false};
    // upper_bound places a new entry after those of equal priority, so lower numbers come first
    // and ties keep the order in which they were added.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), e,
                                [](const Entry& x, const Entry& y) { return x.priority < y.priority; });
    entries_.insert(pos, e);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& e : entries_)
        if (e.delegate == delegate) e.removed = true;
    // Blanked rather than erased, and skipped by deliver. A delegate that is removed and then
    // added again therefore gets no further events of a touch it had claimed before.
    for (auto& [id, a] : active_)
        std::replace(a.claimedBy.begin(), a.claimedBy.end(), delegate, static_cast<TouchDelegate*>(nullptr));
    compact();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& e : entries_) e.removed = true;
    for (auto& [id, a] : active_) a.claimedBy.clear();
    compact();
}

bool TouchDispatcher::hasDelegate(TouchDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

void TouchDispatcher::compact() {
    // Dispatches can nest, so only the outermost one, or a removal outside any dispatch, erases
    // the flagged entries.
    if (dispatching_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

void TouchDispatcher::addKeypadDelegate(KeypadDelegate* delegate) {
    if (std::find(keypad_.begin(), keypad_.end(), delegate) == keypad_.end()) keypad_.push_back(delegate);
}

void TouchDispatcher::removeKeypadDelegate(KeypadDelegate* delegate) {
    keypad_.erase(std::remove(keypad_.begin(), keypad_.end(), delegate), keypad_.end());
}

void TouchDispatcher::addKeyboardDelegate(KeyboardDelegate* delegate) {
    if (std::find(keyboard_.begin(), keyboard_.end(), delegate) == keyboard_.end())
        keyboard_.push_back(delegate);
}

void TouchDispatcher::removeKeyboardDelegate(KeyboardDelegate* delegate) {
    keyboard_.erase(std::remove(keyboard_.begin(), keyboard_.end(), delegate), keyboard_.end());
}

void TouchDispatcher::touchBegan(int id, Vec2 location, TouchKind kind) {
    // An id that begins again without having ended is cancelled first, so its claimants hear of an
    // end and the map's reference to the old touch is released.
    if (active_.count(id)) touchCancelled(id, location);
    Touch* touch = new Touch();
    touch->setTouchInfo(id, location);
    touch->setKind(kind);
    active_[id] = Active{touch, {}};
    ++dispatching_;
    // Delegates added while dispatching are not asked about this touch.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
        // A delegate earlier in the order may have removed this one. The check only compares
        // pointers, so it does not touch an object that may be gone.
        if (!hasDelegate(e.delegate)) continue;
        if (e.delegate->touchBegan(touch)) {
            // Looked up afresh because the callback may have cancelled this touch or begun another
            // under the same id; comparing the pointers tells those cases apart.
            auto it = active_.find(id);
            if (it == active_.end() || it->second.touch != touch) break;  // cancelled meanwhile
            it->second.claimedBy.push_back(e.delegate);
            if (e.swallows) break;
        }
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::deliver(int id, Vec2 location, Phase phase) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    Touch* touch = it->second.touch;
    // This reference keeps the touch alive to the end of the function, even when a delegate
    // cancels it and the map's reference goes.
    touch->retain();
    touch->setTouchInfo(id, location);
    std::vector<TouchDelegate*> claimed = it->second.claimedBy;
    if (phase != Phase::Moved) {
        // Taken out before the delegates are called, so a cancelAll from inside touchEnded does
        // not find the touch and report it a second time.
        active_.erase(it);
        touch->release();  // the map's reference
    }
    ++dispatching_;
    for (TouchDelegate* d : claimed) {
        if (!d || !hasDelegate(d)) continue;
        switch (phase) {
            case Phase::Moved:
                d->touchMoved(touch);
                break;
            case Phase::Ended:
                d->touchEnded(touch);
                break;
            case Phase::Cancelled:
                d->touchCancelled(touch);
                break;
        }
        // A touch cancelled by a delegate (the scene was replaced) goes no further.
        if (phase == Phase::Moved) {
            auto again = active_.find(id);
            if (again == active_.end() || again->second.touch != touch) break;
        }
    }
    --dispatching_;
    compact();
    touch->release();
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    deliver(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, Vec2 location) {
    deliver(id, location, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    deliver(id, location, Phase::Cancelled);
}

void TouchDispatcher::cancelAll() {
    // Ids and positions are copied first, since touchCancelled erases from active_. Each touch is
    // cancelled at its last known location.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& [id, a] : active_) ids.emplace_back(id, a.touch->getLocation());
    for (auto& [id, loc] : ids) touchCancelled(id, loc);
}

void TouchDispatcher::scroll(float notches) {
    ++dispatching_;
    std::vector<Entry> snapshot = entries_;
    // Offered in priority order until a delegate returns true, whatever its swallows flag says.
    for (const Entry& e : snapshot)
        if (hasDelegate(e.delegate) && e.delegate->scrolled(notches)) break;
    --dispatching_;
    compact();
}

// Unlike scroll, nothing stops the back key: it reaches each keypad delegate still registered when
// its turn comes, in the order they were added.
void TouchDispatcher::backKey() {
    std::vector<KeypadDelegate*> snapshot = keypad_;
    for (KeypadDelegate* d : snapshot)
        if (std::find(keypad_.begin(), keypad_.end(), d) != keypad_.end()) d->keyBackClicked();
}

// Asks the most recently added delegate first and stops at the first that returns true.
// `delegates` refers to the live list, so each entry of the copy is looked up there before it is
// called. False means that nobody took the event.
template <class Ask>
static bool askKeyboard(const std::vector<KeyboardDelegate*>& delegates, Ask ask) {
    // A delegate may leave (its screen replaced) while another is asked.
    std::vector<KeyboardDelegate*> snapshot = delegates;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (std::find(delegates.begin(), delegates.end(), *it) != delegates.end() && ask(*it)) return true;
    return false;
}

bool TouchDispatcher::keyPressed(const KeyEvent& event) {
    return askKeyboard(keyboard_, [&](KeyboardDelegate* d) { return d->keyPressed(event); });
}

bool TouchDispatcher::textTyped(const std::string& utf8) {
    return askKeyboard(keyboard_, [&](KeyboardDelegate* d) { return d->textTyped(utf8); });
}

}  // namespace engine
