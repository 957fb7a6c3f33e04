#pragma once
// The game's texts: the content of "locale/fr/localizable.strings" turned into
// a map text key -> text, the lookup the screens use, and the in-place string
// replacement shared with the word dictionary.
//
// The game context owns the map (it reads the file once at start) and only
// delegates here: initLocalizedString() passes the file's bytes to
// parseLocalizedStrings(), gLocalizedString(key) calls lookupLocalizedString()
// and Singleton::Replace calls Replace().
#include <cstddef>
#include <map>
#include <string>

using LocalizedStringMap = std::map<std::string, std::string>;

// Reads the file's content, line by line:
// - the content ends at its first NUL byte; lines end at each line feed (a
//   carriage return before it stays part of the line);
// - in a line longer than one character, everything from the first "//" on is a
//   comment and is dropped, inside quotes too;
// - a line left without "=" adds nothing; otherwise the key is what comes before
//   the first "=", the text what lies between the first and the second "=" (or
//   the end of the line);
// - each part keeps what lies between its first and its last double quote; with
//   a single quote, what follows it; with none, the whole part, spaces included;
// - "_RC_" becomes a line feed in both parts;
// - the first line with a given key wins;
// - a text longer than kMaxTextBytes is cut there (between whole UTF-8
//   characters) and the cut is logged: no screen shows more than a few lines.
// Bytes are passed on unchanged (the file is UTF-8).
inline constexpr std::size_t kMaxTextBytes = 2000;
LocalizedStringMap parseLocalizedStrings(const std::string& content);

// The text of key, or the key itself when the map has none; a missing key is
// reported once through engine::reportMissing("text", key).
std::string lookupLocalizedString(const LocalizedStringMap& texts, const std::string& key);

// The text of a key, or the key itself when the text file has none. Reaches
// the map through the game context (core/Singleton.cpp), making the context if
// there is none yet.
std::string gLocalizedString(const std::string& key);

// Replaces, in place, the occurrences of from in text by to, working from the end
// of the text towards its start. Each occurrence present before the call is
// replaced once (where two overlap, the one further right wins) and the text a
// replacement puts in is never searched again, so the call ends for any
// arguments; an empty from changes nothing.
void Replace(std::string& text, const std::string& from, const std::string& to);
