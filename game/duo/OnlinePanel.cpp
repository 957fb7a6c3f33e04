/*
 * Switches between views laid over one another: the three choices, the code entry, and the room's
 * code with its ways to share it. build() makes the nodes once, and showOnly() changes view by
 * visibility alone. Each choice ends in ask(), which marks a search and hands a request to the
 * caller's callback; follow() then reads the link's record and brings up the code when there is
 * one. searching_, kind_ and code_ carry that state from call to call, and showMenu() ends the
 * search on the panel's side. The status label is the caller's, kept as a plain pointer, so it
 * must outlive its use here.
 */
#include "duo/OnlinePanel.h"

#include "bridge/DuoServerAddress.h"
#include "bridge/MultipeerConnectivityInterface.h"
#include "bridge/RoomWire.h"
#include "bridge/ShareInterface.h"
#include "core/Button.h"
#include "core/Layout.h"
#include "core/Singleton.h"
#include "engine/Clipboard.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "match/FeedbackRules.h"

using engine::Vec2;
using Kind = bridge::RoomRequest::Kind;

namespace duo {
namespace {

// ---- layout (960 x 640 reference frame, on the pairing screen's panel) ----
//   the three ways: "GFX/COMMON/bt_duo_invite" (245, 250), "bt_duo_join" (480, 250), "bt_duo_random" (715,
//   250) joining: the plate "GFX/PROFILS/ct_fond_nom.png" and the code field, Thonburi-Bold 60 (480, 290),
//            validate "GFX/COMMON/bt_valider" (480, 180)
//   inviting: the code, Thonburi-Bold 96 (480, 290); "GFX/COMMON/bt_duo_share" (480, 170), then
//             "bt_share_mail" (245, 170), "bt_share_copy" (480, 170), "bt_share_sheet" (715, 170)
constexpr Vec2 kInviteAt{245, 250}, kJoinAt{480, 250}, kRandomAt{715, 250};
constexpr Vec2 kCodeAt{480, 290};
constexpr Vec2 kJoinValidateAt{480, 180};
constexpr Vec2 kShareAt{480, 170};
constexpr Vec2 kShareMailAt{245, 170}, kShareCopyAt{480, 170}, kShareSheetAt{715, 170};
constexpr engine::Color3B kCodeColour{36, 52, 64};
constexpr std::size_t kMaxTyped = 8;  // six characters, a space or a dash or two

// "K7M Q2X": the code in two halves, easier to read out.
std::string shownCode(const std::string& code) {
    // Any other length is returned as it stands; without the test, substr(3) would throw
    // std::out_of_range on a code shorter than three characters.
    return code.size() == 6 ? code.substr(0, 3) + " " + code.substr(3) : code;
}

}  // namespace

// Gives null when build() fails, so the result needs a test before use.
OnlinePanel* OnlinePanel::create(engine::Label* status,
                                 std::function<void(const bridge::RoomRequest&)> request) {
    auto* panel = new OnlinePanel();
    panel->status_ = status;
    panel->request_ = std::move(request);
    if (!panel->build()) {
        delete panel;
        return nullptr;
    }
    // Only a fully built panel reaches the autorelease pool; the failure path deletes its own, and
    // doing both would free it twice.
    panel->autorelease();
    return panel;
}

// ---- build ----

bool OnlinePanel::build() {
    if (!engine::Node::init()) return false;
    // Whatever the parent, the press is handled by this panel. The button is returned so that its
    // pointer can be kept for later showing and hiding.
    auto add = [this](engine::Node* parent, const char* picture, engine::SEL_MenuHandler handler,
                      const Vec2& at) {
        Button* button = Button::buttonWithImage(picture, this, handler, false, at);
        parent->addChild(button);
        return button;
    };
    inviteButton_ =
        add(this, "GFX/COMMON/bt_duo_invite", engine::menuSelector(&OnlinePanel::pressInvite), kInviteAt);
    joinButton_ = add(this, "GFX/COMMON/bt_duo_join", engine::menuSelector(&OnlinePanel::pressJoin), kJoinAt);
    randomButton_ =
        add(this, "GFX/COMMON/bt_duo_random", engine::menuSelector(&OnlinePanel::pressRandom), kRandomAt);

    // One parent for the whole code entry, so showOnly() handles it as a single node.
    joinGroup_ = engine::Node::create();
    addChild(joinGroup_);
    layout::addSprite(joinGroup_, "GFX/PROFILS/ct_fond_nom.png", kCodeAt);
    // The name field's picture, said as the field it is here.
    add(joinGroup_, "GFX/PROFILS/bt_nom", engine::menuSelector(&OnlinePanel::pressEditCode), kCodeAt)
        ->setSpokenName(gLocalizedString("DuoConnectOnlineCodePlaceholder"));
    codeField_ =
        engine::TextField::create(gLocalizedString("DuoConnectOnlineCodePlaceholder"), layout::kBoldFont, 60);
    codeField_->setTextColor(engine::Color3B::white());
    codeField_->setColorSpaceHolder(engine::Color3B{200, 210, 216});
    // Lets onTextFieldInsertText() filter what is typed.
    codeField_->setDelegate(this);
    codeField_->setPosition(kCodeAt);
    joinGroup_->addChild(codeField_);
    add(joinGroup_, "GFX/COMMON/bt_valider", engine::menuSelector(&OnlinePanel::pressJoinValidate),
        kJoinValidateAt);

    // Empty until follow() receives a room code.
    codeLabel_ = engine::Label::create("", layout::kBoldFont, 96);
    codeLabel_->setColor(kCodeColour);
    codeLabel_->setPosition(kCodeAt);
    addChild(codeLabel_);
    shareButton_ =
        add(this, "GFX/COMMON/bt_duo_share", engine::menuSelector(&OnlinePanel::pressShare), kShareAt);
    shareGroup_ = engine::Node::create();
    addChild(shareGroup_);
    shareMail_ = add(shareGroup_, "GFX/COMMON/bt_share_mail",
                     engine::menuSelector(&OnlinePanel::pressShareMail), kShareMailAt);
    shareCopy_ = add(shareGroup_, "GFX/COMMON/bt_share_copy",
                     engine::menuSelector(&OnlinePanel::pressShareCopy), kShareCopyAt);
    shareSheet_ = add(shareGroup_, "GFX/COMMON/bt_share_sheet",
                      engine::menuSelector(&OnlinePanel::pressShareSheet), kShareSheetAt);
    // Comes last because it uses the nodes made above without testing them for null.
    hideAll();
    return true;
}

// Hides the seven top-level nodes, then shows those listed, so two views never mix. A new
// top-level node must join this list or it would stay on screen in every view. An empty list still
// leaves the panel itself shown, as at the start of a search, and back() relies on that.
void OnlinePanel::showOnly(std::initializer_list<engine::Node*> nodes) {
    for (engine::Node* n :
         {static_cast<engine::Node*>(inviteButton_), static_cast<engine::Node*>(joinButton_),
          static_cast<engine::Node*>(randomButton_), joinGroup_, static_cast<engine::Node*>(codeLabel_),
          static_cast<engine::Node*>(shareButton_), shareGroup_})
        n->setVisible(false);
    for (engine::Node* n : nodes) n->setVisible(true);
    shown_ = true;
    setVisible(true);
}

void OnlinePanel::hideAll() {
    showOnly({});
    if (codeField_->isAttached()) codeField_->detachWithIME();
    // Must follow showOnly(), which sets both the flag and the visibility to true.
    shown_ = false;
    setVisible(false);
}

void OnlinePanel::setStatus(const std::string& text) {
    status_->setString(text);
}

// ---- the three ways ----

void OnlinePanel::showMenu(bool keepStatus) {
    // With the search forgotten, a late record is ignored by follow(), and with the code cleared
    // invitationLink() gives "". The link is not closed here; back() does that itself.
    searching_ = false;
    code_.clear();
    if (codeField_->isAttached()) codeField_->detachWithIME();
    showOnly({inviteButton_, joinButton_, randomButton_});
    if (!keepStatus) setStatus(gLocalizedString("DuoConnectOnlineText"));
}

// The state and the status text are set before the callback runs, so anything it changes on the
// panel in turn is not overwritten. Clearing code_ makes follow() take the next room code as new.
void OnlinePanel::ask(const bridge::RoomRequest& request) {
    searching_ = true;
    kind_ = request.kind;
    code_.clear();
    setStatus(gLocalizedString("DuoConnectOnlineConnecting"));
    request_(request);
}

void OnlinePanel::pressInvite(engine::Ref*) {
    showOnly({});
    ask({Kind::Invite, ""});
}

// No code is shown for this kind: the view stays blank during the search and only the status line
// changes.
void OnlinePanel::pressRandom(engine::Ref*) {
    showOnly({});
    ask({Kind::Random, ""});
}

void OnlinePanel::pressJoin(engine::Ref*) {
    showJoin();
}

void OnlinePanel::showJoin(const std::string& code) {
    // Needed before the entry is used, since pressJoinValidate() does nothing while a search is
    // marked.
    searching_ = false;
    showOnly({joinGroup_});
    codeField_->setText(code);
    setStatus(gLocalizedString("DuoConnectOnlineJoinText"));
    // A code already filled in only has to be validated, so the keyboard is raised for an empty
    // field alone.
    if (code.empty()) codeField_->attachWithIME();
}

void OnlinePanel::pressEditCode(engine::Ref*) {
    codeField_->attachWithIME();
}

// True refuses the text, false lets it through. A piece of several characters is judged whole: one
// bad character drops all of it.
bool OnlinePanel::onTextFieldInsertText(engine::TextField* sender, const std::string& text) {
    if (text == "\n") {
        // Return closes the keyboard and joins.
        pressJoinValidate();
        return false;
    }
    // Counted in characters, not bytes. With "K7M Q2X" in the field the count is 7: one more
    // character makes 8 and passes, two make 9 and are refused.
    if (sender->getCharCount() + engine::utf8Length(text) > kMaxTyped) return true;
    for (char c : text) {
        // The bytes of an accented letter in UTF-8 match none of these ranges, so it is refused.
        // Both cases pass; the code is normalised only on validation.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '-';
        if (!ok) return true;
    }
    return false;
}

void OnlinePanel::pressJoinValidate(engine::Ref*) {
    // Keeps a second press from sending another request while one is out.
    if (searching_) return;
    const std::string code = roomwire::normalizeCode(codeField_->getText());
    // The entry stays open with its text, so the player can correct it.
    if (code.empty()) {
        setStatus(gLocalizedString("DuoConnectOnlineBadCode"));
        return;
    }
    if (codeField_->isAttached()) codeField_->detachWithIME();
    showOnly({});
    ask({Kind::Join, code});
}

bool OnlinePanel::back() {
    if (!shown_) return false;
    const bool atMenu = inviteButton_->isVisible() && !searching_;
    if (atMenu) return false;
    MultipeerConnectivityInterface* link = MultipeerConnectivityInterface::sharedMultipeerConnectivity();
    // Has to come before showMenu(), which clears searching_. From the code entry no request is
    // out, so the link is left alone.
    if (searching_) link->disconnectDevice();
    showMenu();
    return true;
}

// ---- searching ----

void OnlinePanel::follow(const MultipeerConnectivityInterface& record) {
    // A record that comes after the search was dropped must not bring the code back on screen.
    if (!searching_) return;
    if (record.linkState() == bridge::LinkState::Waiting) {
        if (kind_ == Kind::Random) {
            setStatus(gLocalizedString("DuoConnectOnlineRandomWaiting"));
        } else if (kind_ == Kind::Invite && !record.roomCode.empty() && record.roomCode != code_) {
            // Reached once for each new code. Without the comparison with code_, every poll would
            // call showOnly() again and close the sharing choices opened by pressShare().
            code_ = record.roomCode;
            // Taken from the same record as the code, so the link is made of two parts that belong
            // together.
            site_ = record.invitationBase;
            codeLabel_->setString(shownCode(code_));
            setStatus(gLocalizedString("DuoConnectOnlineWaitingCode"));
            showOnly({codeLabel_, shareButton_});
        }
    }
}

std::string OnlinePanel::invitationLink() const {
    // Both parts are needed; the sharing buttons take the empty result as a sign to do nothing.
    if (code_.empty() || site_.empty()) return {};
    return duoserver::invitationLink(site_, code_);
}

// ---- sharing the invitation ----

void OnlinePanel::pressShare(engine::Ref*) {
    ShareInterface* share = ShareInterface::sharedShare();
    // Asked again at each press. showOnly() changes only the group's own visibility, so a button
    // hidden here stays hidden when the group appears.
    shareMail_->setIsVisible(share->canSendEmail());
    shareSheet_->setIsVisible(share->canShareSheet());
    showOnly({codeLabel_, shareGroup_});
}

void OnlinePanel::pressShareMail(engine::Ref*) {
    const std::string link = invitationLink();
    if (link.empty()) return;
    // The body gets the link and the code as received, without the space shownCode() adds on
    // screen.
    ShareInterface::sharedShare()->openEmail(
        "", gLocalizedString("DuoConnectInviteSubject"),
        feedback::formatText(gLocalizedString("DuoConnectInviteBody"), {link, code_}));
}

void OnlinePanel::pressShareCopy(engine::Ref*) {
    const std::string link = invitationLink();
    if (link.empty()) return;
    engine::setClipboardText(link);
    setStatus(feedback::formatText(gLocalizedString("DuoConnectInviteCopied"), {link}));
}

void OnlinePanel::pressShareSheet(engine::Ref*) {
    const std::string link = invitationLink();
    if (link.empty()) return;
    // Here the link travels as an argument of its own and the text is given only the code, unlike
    // the mail.
    ShareInterface::sharedShare()->shareSheet(
        gLocalizedString("DuoConnectInviteSubject"),
        feedback::formatText(gLocalizedString("DuoConnectInviteText"), {code_}), link);
}

}  // namespace duo
