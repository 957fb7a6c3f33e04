#pragma once
// An invitation the game was opened with (the web page's address ending in
// "#duo=CODE"): kept until the main menu takes it and leads the player to the
// connected duo, joining that room, once. The first start's profile creation
// comes first, as the start-up screens lead to the main menu only after it.
#include <string>

namespace duo {

// The room code of the invitation (roomwire::normalizeCode); an empty or unsound one is dropped.
void setPendingInvitation(const std::string& code);
bool hasPendingInvitation();
// The code, forgotten at once ("" when there is none).
std::string takePendingInvitation();

}  // namespace duo
