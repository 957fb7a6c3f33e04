#include "core/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/FrenchText.h"

namespace texts {

namespace {

// One conversion ("%i", "%-3d", "%.0f") printed with snprintf, whose format
// is then ours: a single conversion of the argument's own type.
std::string printOne(const std::string& spec, char conversion, const TextArg& arg) {
    char buffer[128];
    std::string flags = spec.substr(0, spec.size() - 1);  // "%-3" of "%-3d"
    int n = 0;
    if (conversion == 's') {
        if (!arg.isText()) return std::to_string(arg.number());
        // Width and precision of strings are not used by the texts: the whole string.
        return arg.text();
    }
    const int number = arg.isText() ? std::atoi(arg.text().c_str()) : arg.number();
    if (conversion == 'f') {
        n = std::snprintf(buffer, sizeof buffer, (flags + "f").c_str(), static_cast<double>(number));
    } else {
        n = std::snprintf(buffer, sizeof buffer, (flags + "d").c_str(), number);
    }
    if (n < 0) return spec;
    return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

}  // namespace

std::string formatText(const std::string& format, std::initializer_list<TextArg> args) {
    std::string out;
    auto arg = args.begin();
    // The number the next "{singular|plural}" agrees with: the last one written, else the next one to come.
    auto countAt = [&args](std::initializer_list<TextArg>::iterator from, int last, bool written) {
        if (written) return last;
        for (auto a = from; a != args.end(); ++a)
            if (!a->isText()) return a->number();
        return last;
    };
    int lastNumber = 0;
    bool numberWritten = false;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{' &&
            french::takePluralGroup(format, i, countAt(arg, lastNumber, numberWritten), out))
            continue;
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[flags][width][.precision]conversion, with flags, width and precision kept short.
        size_t j = i + 1;
        while (j < format.size() && format[j] != '\0' && std::strchr("-+ 0#", format[j]) && j - i < 4) ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < 8) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < 12) ++j;
        }
        const char conversion = j < format.size() ? format[j] : '\0';
        const bool known = conversion == 'i' || conversion == 'd' || conversion == 's' || conversion == 'f';
        if (!known || arg == args.end()) {
            out += format[i++];  // the '%' as written; the rest follows as plain text
            continue;
        }
        const std::string printed = printOne(format.substr(i, j - i + 1), conversion, *arg);
        if (conversion == 's') {
            french::appendName(out, printed);
        } else {
            out += printed;
            lastNumber = arg->isText() ? std::atoi(arg->text().c_str()) : arg->number();
            numberWritten = true;
        }
        ++arg;
        i = j + 1;
    }
    return out;
}

}  // namespace texts
