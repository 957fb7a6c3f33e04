#pragma once
// The texts of the texts file filled with their arguments: numbers and names,
// with the French elisions and plurals.
#include <initializer_list>
#include <string>

namespace texts {

// One argument of a text's format: a number or a string.
class TextArg {
  public:
    TextArg(int i) : isText_(false), number_(i) {}
    TextArg(const std::string& s) : isText_(true), text_(s) {}
    TextArg(const char* s) : isText_(true), text_(s ? s : "") {}
    bool isText() const { return isText_; }
    int number() const { return number_; }
    const std::string& text() const { return text_; }

  private:
    bool isText_;
    int number_ = 0;
    std::string text_;
};

// Fills a text of the texts file ("Objectif : %i", "%s (%i lettres)") with the
// arguments in order, the way printf would for %i, %d, %s, %f (with flags,
// width and precision) and %%. The texts are data: an argument of the other
// kind is written as it stands (a number in decimal, a string whole or, for a
// number conversion, its leading number), and a conversion left without an
// argument stays as written. Nothing is ever read past the arguments given.
// French on top: a name written after "de", "le", "la" or "que" elides it
// ("Le calcul d'Octave"), and "{lettre|lettres}" writes the singular or the
// plural form for the last number written before it (the next one when none
// was written yet).
std::string formatText(const std::string& format, std::initializer_list<TextArg> args = {});

}  // namespace texts
