#pragma once
// The connected duo's way in through the duo server, on the pairing screen:
// "Inviter" (a room of one's own: its code shown large, and the invitation
// shared by mail, copied, or through the platform's share sheet),
// "Rejoindre" (the partner's code typed into a field, which raises a phone's
// keyboard) and "Au hasard" (the first other player who asks too). The
// screen's poll hands it what the link reports, and it says so in the
// screen's status line; the pairing itself (who plays, which match) is the
// screen's, as for the local network.
#include <functional>
#include <string>

#include "bridge/PeerLink.h"
#include "engine/Node.h"
#include "engine/TextField.h"

class Button;
class MultipeerConnectivityInterface;
namespace engine {
class Label;
}

namespace duo {

class OnlinePanel : public engine::Node, public engine::TextFieldDelegate {
  public:
    // `status` shows its texts; `request` asks the link for a partner.
    static OnlinePanel* create(engine::Label* status,
                               std::function<void(const bridge::RoomRequest&)> request);

    // The three ways (after a failure, the status line keeps saying why).
    void showMenu(bool keepStatus = false);
    // The code field, filled with `code` (an invitation opened) or empty, keyboard up.
    void showJoin(const std::string& code = "");
    // Hides everything (the screen shows something else).
    void hideAll();
    bool isShown() const { return shown_; }
    // One step back inside the panel: from a search or the code field to the
    // three ways (true), or nothing to go back to (false: the screen goes back).
    bool back();
    // While searching: what the link says (the room's code, the random queue).
    void follow(const MultipeerConnectivityInterface& record);

    // The buttons.
    void pressInvite(engine::Ref* sender = nullptr);
    void pressJoin(engine::Ref* sender = nullptr);
    void pressRandom(engine::Ref* sender = nullptr);
    void pressJoinValidate(engine::Ref* sender = nullptr);
    void pressEditCode(engine::Ref* sender = nullptr);
    void pressShare(engine::Ref* sender = nullptr);
    void pressShareMail(engine::Ref* sender = nullptr);
    void pressShareCopy(engine::Ref* sender = nullptr);
    void pressShareSheet(engine::Ref* sender = nullptr);

    // The code field's keyboard.
    bool onTextFieldInsertText(engine::TextField* sender, const std::string& text) override;

    // For tests.
    engine::TextField* codeField() const { return codeField_; }
    const engine::Label* codeLabel() const { return codeLabel_; }
    // The invitation link of the room open now ("" before the server gave its code).
    std::string invitationLink() const;

  private:
    bool build();
    void setStatus(const std::string& text);
    void showOnly(std::initializer_list<engine::Node*> nodes);
    void ask(const bridge::RoomRequest& request);

    engine::Label* status_ = nullptr;
    std::function<void(const bridge::RoomRequest&)> request_;
    bool shown_ = false;
    bool searching_ = false;
    bridge::RoomRequest::Kind kind_ = bridge::RoomRequest::Kind::Invite;
    std::string code_;
    std::string site_;

    Button* inviteButton_ = nullptr;
    Button* joinButton_ = nullptr;
    Button* randomButton_ = nullptr;
    engine::Node* joinGroup_ = nullptr;  // plate, field, tap target, validate
    engine::TextField* codeField_ = nullptr;
    engine::Label* codeLabel_ = nullptr;
    Button* shareButton_ = nullptr;
    engine::Node* shareGroup_ = nullptr;  // mail, copy, sheet
    Button* shareMail_ = nullptr;
    Button* shareCopy_ = nullptr;
    Button* shareSheet_ = nullptr;
};

}  // namespace duo
