#include "DailyRoutes.h"

#include <cctype>
#include <charconv>
#include <ctime>
#include <fstream>

#include "core/WordDictionary.h"
#include "daily/DailyVerifier.h"

namespace zserver {
namespace {

constexpr std::size_t kTop = 100;

struct DailyBoard {
    WordDictionary dictionary;
    std::unique_ptr<daily::Ranking> ranking;
};

std::string percentDecoded(const std::string& s, bool* ok) {
    std::string out;
    *ok = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                *ok = false;
                return {};
            }
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i] == '+' ? ' ' : s[i];
        }
    }
    return out;
}

// The value of `key` in the query of a target, decoded; empty when absent.
std::string queryValue(const std::string& target, const std::string& key, bool* ok) {
    *ok = true;
    const std::size_t q = target.find('?');
    if (q == std::string::npos) return {};
    std::size_t at = q + 1;
    while (at <= target.size()) {
        const std::size_t end = std::min(target.find('&', at), target.size());
        const std::string pair = target.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        if (pair.substr(0, eq) == key)
            return eq == std::string::npos ? std::string() : percentDecoded(pair.substr(eq + 1), ok);
        at = end + 1;
    }
    return {};
}

daily::Day serverToday() {
    return daily::parisDay(std::time(nullptr));
}

std::vector<std::string> readNames(const std::string& file) {
    std::vector<std::string> names;
    if (file.empty()) return names;
    std::ifstream in(file);
    if (!in) log("warning: the refused names file " + file + " cannot be read");
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return names;
}

}  // namespace

std::filesystem::path defaultAssetsDir(const std::filesystem::path& programDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path candidates[] = {
        programDir / "assets",
        programDir / ".." / "share" / "zorm",
        fs::path(ZORM_SERVER_SOURCE_DIR) / "build" / "assets",
    };
    for (const fs::path& c : candidates)
        if (fs::is_regular_file(c / WordDictionary::dictionaryFileName(2), ec)) return c;
    return candidates[0];
}

void addDailyRoutes(ServerCore& core) {
    auto board = std::make_shared<DailyBoard>();
    const std::string assets = core.settings.assetsDir;
    if (!assets.empty() && board->dictionary.loadAll(assets)) {
        board->ranking =
            std::make_unique<daily::Ranking>(board->dictionary, readNames(core.settings.refusedNamesFile));
    } else {
        log("warning: no dictionary in " + (assets.empty() ? std::string("(none given)") : assets) +
            ": the daily ranking answers 503");
    }

    core.router.add("/daily/result", [board](const HttpRequest& req) {
        if (req.method() != http::verb::post)
            return textResponse(req, http::status::method_not_allowed, "POST only\n");
        if (!board->ranking) return textResponse(req, http::status::service_unavailable, "no ranking\n");
        const daily::Day today = serverToday();
        board->ranking->forgetBefore(today.plusDays(-2).number());
        const daily::Verdict v = board->ranking->post(std::string_view(req.body()), today);
        if (!v.accepted()) {
            log(std::string("daily: refused: ") + daily::refusalName(v.refusal));
            const http::status status = v.refusal == daily::Refusal::Duplicate
                                            ? http::status::conflict
                                            : http::status::unprocessable_entity;
            return textResponse(req, status, std::string("refused ") + daily::refusalName(v.refusal) + "\n");
        }
        const std::optional<daily::Result> r = daily::decode(req.body());
        const int rank = r ? board->ranking->rankOf(r->day, r->name) : 0;
        return textResponse(
            req, http::status::ok,
            "accepted\npoints " + std::to_string(v.points.total()) + "\nrank " + std::to_string(rank) + "\n");
    });

    core.router.add("/daily/ranking", [board](const HttpRequest& req) {
        if (req.method() != http::verb::get && req.method() != http::verb::head)
            return textResponse(req, http::status::method_not_allowed, "GET or HEAD only\n");
        if (!board->ranking) return textResponse(req, http::status::service_unavailable, "no ranking\n");
        const std::string target(req.target());
        bool okDay = true, okName = true;
        const std::string dayText = queryValue(target, "day", &okDay);
        const std::string name = queryValue(target, "name", &okName);
        daily::Day day = serverToday();
        int number = 0;
        if (!dayText.empty()) {
            const auto [end, ec] = std::from_chars(dayText.data(), dayText.data() + dayText.size(), number);
            if (ec != std::errc() || end != dayText.data() + dayText.size() ||
                !daily::Day::fromNumber(number, day))
                okDay = false;
        }
        if (!okDay || !okName || name.size() > 64)
            return textResponse(req, http::status::bad_request, "day=YYYYMMDD&name=NAME\n");
        std::string body = "day " + std::to_string(day.number()) + "\nplayers " +
                           std::to_string(board->ranking->size(day.number())) + "\n";
        // Equal points in equal time share the rank of the first of them.
        const std::vector<daily::Ranking::Entry> top = board->ranking->top(day.number(), kTop);
        int rank = 0;
        for (std::size_t i = 0; i < top.size(); ++i) {
            const daily::Ranking::Entry& e = top[i];
            if (i == 0 || e.points != top[i - 1].points || e.tenths != top[i - 1].tenths)
                rank = static_cast<int>(i + 1);
            body += std::to_string(rank) + " " + std::to_string(e.points) + " " + std::to_string(e.tenths) +
                    " " + e.name + "\n";
        }
        body += "own " + std::to_string(name.empty() ? 0 : board->ranking->rankOf(day.number(), name)) + "\n";
        return textResponse(req, http::status::ok, body);
    });
}

}  // namespace zserver
