#pragma once
// What a host that has no window of its own (the desktop, the browser) shows
// over the running screen, drawn by the game:
//
//   a banner   slides in at the top, stays a moment, leaves by itself; touches
//              pass under it; banners given together follow one another
//   a message  a panel with a title, a text and a button that closes it; the
//              screen under it takes no touch while it is up
//   the list of achievements, opened over the game
//
// The hosts stand below the screens: they reach them only through these
// notices, which the game installs (shell/HostNotices.cpp draws them).
#include <string>

namespace hostnotices {

class Notices {
  public:
    virtual ~Notices() = default;
    virtual void showBanner(const std::string& heading, const std::string& line) = 0;
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    virtual void showMessageSoon(const std::string& title, const std::string& text) = 0;
    virtual void openAchievements() = 0;
    // The title of an achievement as the list shows it.
    virtual std::string achievementTitle(const std::string& id) = 0;
};
// The game's notices; before any is installed a notice is dropped (a title is its id).
void install(Notices* notices);

// The banner's times, in seconds: sliding in, staying, sliding out.
inline constexpr float kBannerIn = 0.3f, kBannerStay = 2.5f, kBannerOut = 0.3f;

// A banner with a heading and a line under it ("Succès débloqué", the achievement's title).
void showBanner(const std::string& heading, const std::string& line);
// A message panel; its button closes it.
void showMessage(const std::string& title, const std::string& text);
// The same over the screen that shows at the next timers' turn: for what
// happens while a screen leaves (a save that failed just before it went).
void showMessageSoon(const std::string& title, const std::string& text);
// The list of every achievement.
void openAchievements();
std::string achievementTitle(const std::string& id);

// Names of the nodes, for whoever looks for them on screen.
inline constexpr const char* kBannerName = "HostBanner";
inline constexpr const char* kMessageName = "HostMessage";

}  // namespace hostnotices
