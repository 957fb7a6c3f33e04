// The internet link's own logic, with the duo server's side played by the
// test frame by frame: each way to a partner, the numbered duo messages, the
// reconnection with the resume token (what the server missed sent again,
// what it resends dropped), the away window, and every refusal the server
// can give. The whole path through a real server and real games is played by
// the match tests beside this one.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/DuoServerAddress.h"
#include "bridge/RoomLink.h"
#include "bridge/RoomWire.h"
#include "duo/DuoRules.h"

namespace {

using bridge::LinkState;
using bridge::RoomRequest;
using Event = bridge::MessageSocket::Event;
using Bytes = std::vector<std::uint8_t>;

// The socket as the link sees it: what the link sent, and what the test has the server say.
struct ScriptedSocket : bridge::MessageSocket {
    // What passes through the socket is kept apart from it: the link owns the socket, while the
    // test holds this record to script the events and read what was sent.
    struct Shared {
        std::vector<duoserver::Address> opened;
        std::vector<roomwire::Message> sent;  // decoded
        std::deque<Event> pending;
        bool open = false;
        int closes = 0;
    };
    explicit ScriptedSocket(std::shared_ptr<Shared> s) : s(std::move(s)) {}
    // Opening clears the queue, so a test must queue opened() or drops() after the link has asked
    // for the connection; anything queued earlier is lost.
    void open(const duoserver::Address& address) override {
        s->opened.push_back(address);
        s->open = false;
        s->pending.clear();
    }
    // Everything the link sends must decode. A failed assertion here leaves the function before
    // the message is recorded.
    void send(const Bytes& bytes) override {
        roomwire::Decoded d = roomwire::decode(bytes.data(), bytes.size());
        ASSERT_TRUE(d.ok()) << d.problem;
        s->sent.push_back(d.message);
    }
    void close() override {
        s->open = false;
        s->pending.clear();
        ++s->closes;
    }
    // Hands over everything queued, in order, in one call: several says() before one frame() reach
    // the link together.
    void poll(std::vector<Event>* events) override {
        while (!s->pending.empty()) {
            events->push_back(s->pending.front());
            s->pending.pop_front();
        }
    }
    std::shared_ptr<Shared> s;
};

// Given with every scripted room; the resume test expects the link to send back the same bytes.
const roomwire::Token kToken = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

class RoomLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { make({"ws://127.0.0.1:9/duo"}); }

    // Starts again with a new link and an empty record, as the loops over cases need. The clock,
    // delivered_ and acceptDelivery_ keep their values. The old link still holds its own record,
    // so its end leaves no trace in the new one.
    void make(const std::vector<std::string>& servers) {
        socket_ = std::make_shared<ScriptedSocket::Shared>();
        bridge::RoomLinkConfig config;
        for (const std::string& s : servers) config.servers.push_back(*duoserver::parse(s));
        // The link reads the time from now_, which moves only through frame(): delays and windows
        // are tested without waiting.
        link_ = std::make_unique<bridge::RoomLink>(std::make_unique<ScriptedSocket>(socket_), config,
                                                   [this] { return now_; });
    }

    // The server's side.
    void opened() { socket_->pending.push_back(Event{Event::Kind::Opened, {}, {}}); }
    // The message is encoded as on the wire, so the link's own decoding is exercised too.
    void says(const roomwire::Message& m) {
        socket_->pending.push_back(Event{Event::Kind::Message, roomwire::encode(m), {}});
    }
    void drops() { socket_->pending.push_back(Event{Event::Kind::Closed, {}, "reset"}); }
    // The time moves first, so queued events are handled at the new time. A message is recorded
    // before acceptDelivery_ answers, which means a refused one is in delivered_ as well.
    void frame(double seconds = 0) {
        now_ += seconds;
        link_->service([this](const duowire::Message& m) {
            delivered_.push_back(m);
            return acceptDelivery_;
        });
    }
    // Searches from the newest back and gives nullopt when the type was never sent. The record
    // grows over the whole test, so a match may be older than the last step unless sent was
    // cleared.
    std::optional<roomwire::Message> lastSent(roomwire::Type type) const {
        for (auto it = socket_->sent.rbegin(); it != socket_->sent.rend(); ++it)
            if (it->type == type) return *it;
        return std::nullopt;
    }
    // Keeps order and repeats, so a message sent twice shows as a number appearing twice.
    std::vector<std::uint32_t> dataSent() const {
        std::vector<std::uint32_t> seqs;
        for (const roomwire::Message& m : socket_->sent)
            if (m.type == roomwire::Type::Data) seqs.push_back(m.seq);
        return seqs;
    }
    // Two layers: the duo message is encoded first, then carried as the payload of a numbered room
    // message.
    static roomwire::Message duoData(std::uint32_t seq, const duowire::Message& m) {
        return roomwire::data(seq, duowire::encode(m));
    }

    // From a search to a partner, the way `request` asks.
    void pair(RoomRequest request = {RoomRequest::Kind::Invite, ""},
              roomwire::Role role = roomwire::Role::Host) {
        // The request has to be set before startSearch, which already looks at it: a malformed
        // code is refused there.
        link_->setRoomRequest(request);
        link_->startSearch("Ana");
        opened();
        frame();
        says(roomwire::welcome(120, 4000));
        says(roomwire::room("K7MQ2X", kToken, role));
        says(roomwire::partner("Bob"));
        frame();
        // A failure here ends only this helper; the calling test still runs its next lines.
        ASSERT_EQ(link_->state(), LinkState::Connected);
    }

    std::shared_ptr<ScriptedSocket::Shared> socket_;
    std::unique_ptr<bridge::RoomLink> link_;
    // The pause test measures the length of the away window from this starting value.
    double now_ = 1000;
    std::vector<duowire::Message> delivered_;
    bool acceptDelivery_ = true;
};

TEST_F(RoomLinkTest, EachWayAsksItsRoomAndWaitsForThePartner) {
    struct Case {
        RoomRequest request;
        roomwire::Type asked;
        bool waitsWithCode;  // the server answers Room before the partner comes
    };
    // waitsWithCode also serves as the expected role below: the inviting player is made host, the
    // randomly matched one guest.
    const Case cases[] = {
        {{RoomRequest::Kind::Invite, ""}, roomwire::Type::Create, true},
        {{RoomRequest::Kind::Random, ""}, roomwire::Type::Random, false},
    };
    for (const Case& c : cases) {
        make({"ws://127.0.0.1:9/duo"});
        link_->setRoomRequest(c.request);
        link_->startSearch("Zoé");
        EXPECT_EQ(link_->state(), LinkState::Searching);
        opened();
        frame();
        ASSERT_TRUE(lastSent(roomwire::Type::Hello));
        EXPECT_EQ(lastSent(roomwire::Type::Hello)->name, "Zoé");
        says(roomwire::welcome(120, 4000));
        frame();
        // The room is asked for once the server has welcomed the link; the hello with the player's
        // name went out before that.
        EXPECT_TRUE(lastSent(c.asked)) << static_cast<int>(c.asked);
        if (c.waitsWithCode)
            says(roomwire::room("K7MQ2X", kToken, roomwire::Role::Host));
        else
            says(roomwire::queued());
        frame();
        EXPECT_EQ(link_->state(), LinkState::Waiting);
        // Both ways wait in the same state, but a queued random search has no code to show yet.
        EXPECT_EQ(link_->roomCode(), c.waitsWithCode ? "K7MQ2X" : "");
        // For a random match the room comes only now, in the same frame as the partner, and the
        // link must take both in order.
        if (!c.waitsWithCode) says(roomwire::room("ABCDEF", kToken, roomwire::Role::Guest));
        says(roomwire::partner("Bob"));
        frame();
        EXPECT_EQ(link_->state(), LinkState::Connected);
        EXPECT_EQ(link_->partnerName(), "Bob");
        EXPECT_EQ(link_->isHost(), c.waitsWithCode);
    }
}

TEST_F(RoomLinkTest, JoiningSendsTheCodeAndTheRoomsGuestDoesNotHost) {
    pair({RoomRequest::Kind::Join, "K7MQ2X"}, roomwire::Role::Guest);
    ASSERT_TRUE(lastSent(roomwire::Type::Join));
    EXPECT_EQ(lastSent(roomwire::Type::Join)->code, "K7MQ2X");
    EXPECT_FALSE(link_->isHost());
    // Derived from the server's address: ws becomes http, host and port stay, and the path /duo is
    // dropped.
    EXPECT_EQ(link_->invitationBase(), "http://127.0.0.1:9/");
}

TEST_F(RoomLinkTest, TheServersRefusalsEndTheSearchWithTheirOwnState) {
    struct Case {
        roomwire::ErrorCode error;
        LinkState outcome;
        // For WrongVersion this number is the server's protocol version. One above ours means this
        // game is outdated, one below means the server is; the other rows keep the default.
        std::uint16_t value = 30;
    };
    // Several errors share one outcome: an expired code looks like an unknown one, and a server
    // that is full or going away counts as unreachable.
    const Case cases[] = {
        {roomwire::ErrorCode::UnknownCode, LinkState::UnknownCode},
        {roomwire::ErrorCode::Expired, LinkState::UnknownCode},
        {roomwire::ErrorCode::TooManyAttempts, LinkState::TooManyAttempts},
        {roomwire::ErrorCode::RoomFull, LinkState::RoomFull},
        {roomwire::ErrorCode::WrongVersion, LinkState::Outdated, roomwire::kProtocolVersion + 1},
        {roomwire::ErrorCode::WrongVersion, LinkState::ServerOutdated, roomwire::kProtocolVersion - 1},
        {roomwire::ErrorCode::TooManyRooms, LinkState::Unreachable},
        {roomwire::ErrorCode::GoingAway, LinkState::Unreachable},
    };
    for (const Case& c : cases) {
        make({"ws://127.0.0.1:9/duo"});
        link_->setRoomRequest({RoomRequest::Kind::Join, "K7MQ2X"});
        link_->startSearch("Ana");
        opened();
        says(roomwire::welcome(120, 4000));
        says(roomwire::error(c.error, c.value));
        frame();
        EXPECT_EQ(link_->state(), c.outcome) << static_cast<int>(c.error);
        EXPECT_EQ(link_->roomCode(), "");
    }
    // A code that cannot be one never reaches the server.
    make({"ws://127.0.0.1:9/duo"});
    // Five characters where a code has six. The state is checked without running a frame, so
    // startSearch itself must refuse it.
    link_->setRoomRequest({RoomRequest::Kind::Join, "K7MQ2"});
    link_->startSearch("Ana");
    EXPECT_EQ(link_->state(), LinkState::UnknownCode);
    EXPECT_TRUE(socket_->opened.empty());
}

TEST_F(RoomLinkTest, EveryServerIsTriedBeforeTheSearchSaysUnreachable) {
    make({"ws://127.0.0.1:9/duo", "ws://127.0.0.2:9/duo"});
    link_->startSearch("Ana");
    // Closed without ever having opened: this counts as a failed server and moves the search to
    // the next address.
    drops();
    frame();
    EXPECT_EQ(link_->state(), LinkState::Searching);
    ASSERT_EQ(socket_->opened.size(), 2u);
    EXPECT_EQ(socket_->opened[1].host, "127.0.0.2");
    // Queued only after the frame that opened the second address, because opening empties the
    // queue.
    drops();
    frame();
    EXPECT_EQ(link_->state(), LinkState::Unreachable);
    // The last one refused for its certificate: the search says so.
    make({"wss://127.0.0.1:9/duo", "wss://localhost:9/duo"});
    link_->startSearch("Ana");
    drops();
    frame();
    // The last field marks a refused certificate. The first server failed in the ordinary way, so
    // the outcome follows the last failure.
    socket_->pending.push_back(Event{Event::Kind::Closed, {}, "the server's certificate is refused", true});
    frame();
    EXPECT_EQ(link_->state(), LinkState::Untrusted);
    // No address at all: unreachable at once.
    make({});
    link_->startSearch("Ana");
    EXPECT_EQ(link_->state(), LinkState::Unreachable);
}

TEST_F(RoomLinkTest, DuoMessagesAreNumberedAcknowledgedAndNeverDeliveredTwice) {
    pair();
    link_->send(duowire::userInfo("Ana", 3));
    link_->send(duowire::readyGoNext());
    // Our numbers start at 1 once paired, and go up by one for each message whatever its kind.
    EXPECT_EQ(dataSent(), (std::vector<std::uint32_t>{1, 2}));

    says(duoData(1, duowire::userInfo("Bob", 11)));
    says(duoData(1, duowire::userInfo("Bob", 11)));  // sent again by the server after a drop
    says(duoData(2, duowire::readyGoNext()));
    frame();
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[0], duowire::userInfo("Bob", 11));
    EXPECT_EQ(delivered_[1], duowire::readyGoNext());
    // Acknowledged together, a moment later: one acknowledgement for both.
    EXPECT_FALSE(lastSent(roomwire::Type::Ack));
    // Taken from the default configuration, so the test follows a changed delay. The two frames
    // below stop half a second short of it, then reach it exactly.
    const double delay = bridge::RoomLinkConfig{}.ackDelaySeconds;
    frame(delay - 0.5);
    EXPECT_FALSE(lastSent(roomwire::Type::Ack));
    frame(0.5);
    ASSERT_TRUE(lastSent(roomwire::Type::Ack));
    // One number acknowledges everything up to it: 2 covers both 1 and 2.
    EXPECT_EQ(lastSent(roomwire::Type::Ack)->seq, 2u);
    // Sixteen waiting are acknowledged at once.
    for (std::uint32_t seq = 3; seq <= 18; ++seq) says(duoData(seq, duowire::readyGoNext()));
    // Numbers 3 to 18 make sixteen. The clock does not move in this frame, so the count and not
    // the delay brings the acknowledgement.
    frame();
    EXPECT_EQ(lastSent(roomwire::Type::Ack)->seq, 18u);

    // A number skipped means something was lost on the way: the partner is lost rather than out of step.
    says(duoData(20, duowire::readyGoNext()));
    frame();
    // After 18 the link expects 19; 20 leaves a gap it does not try to fill.
    EXPECT_EQ(link_->state(), LinkState::Lost);
}

TEST_F(RoomLinkTest, BadPayloadsAndMessagesOutOfTurnLoseThePartner) {
    pair();
    // The room message is well formed and carries the expected number 1, so only its payload can
    // be the cause of the loss.
    says(roomwire::data(1, {0xEE, 0x01}));
    frame();
    EXPECT_EQ(link_->state(), LinkState::Lost);
    EXPECT_TRUE(lastSent(roomwire::Type::Leave));

    make({"ws://127.0.0.1:9/duo"});
    pair();
    // Here the message itself is good and it is the game that refuses it, through the false
    // returned to service().
    acceptDelivery_ = false;
    says(duoData(1, duowire::readyGoNext()));
    frame();
    EXPECT_EQ(link_->state(), LinkState::Lost);
}

TEST_F(RoomLinkTest, ADroppedConnectionResumesAndSendsAgainWhatTheServerMissed) {
    pair();
    link_->send(duowire::userInfo("Ana", 3));       // 1
    link_->send(duowire::chiffresUserResult(412));  // 2
    // Our first message is confirmed, the second is not: at the drop, 2 is still open.
    says(roomwire::ack(1));
    says(duoData(1, duowire::userInfo("Bob", 11)));
    frame();
    drops();
    frame();
    EXPECT_EQ(link_->state(), LinkState::Connected);  // the rounds go on
    EXPECT_TRUE(link_->reconnecting());
    link_->send(duowire::readyGoNext());  // 3, kept while away

    const std::size_t opens = socket_->opened.size();
    frame(0.2);
    EXPECT_EQ(socket_->opened.size(), opens);  // a pause first
    // 0.2 and 0.4 make 0.6 seconds, just past the first pause of 0.5.
    frame(0.4);
    ASSERT_EQ(socket_->opened.size(), opens + 1);
    opened();
    frame();
    says(roomwire::welcome(120, 4000));
    frame();
    ASSERT_TRUE(lastSent(roomwire::Type::Resume));
    EXPECT_EQ(lastSent(roomwire::Type::Resume)->token, kToken);
    // Tells the server where to go on from: the partner's message 1 arrived before the drop.
    EXPECT_EQ(lastSent(roomwire::Type::Resume)->seq, 1u);  // the last one received

    // Cleared so that dataSent() below shows only what goes out after the resumption.
    socket_->sent.clear();
    // The server holds 1 and 2 of ours already; it sends 2 of the partner's, and its own 1 again.
    says(roomwire::resumed("K7MQ2X", roomwire::Role::Host, 2, roomwire::PartnerState::Present, 0, "Bob"));
    says(duoData(1, duowire::userInfo("Bob", 11)));
    says(duoData(2, duowire::chiffresUserResult(377)));
    frame();
    EXPECT_FALSE(link_->reconnecting());
    // The server reports holding our messages up to 2, so 2 is not sent again although no
    // acknowledgement for it ever arrived; only 3 goes out.
    EXPECT_EQ(dataSent(), (std::vector<std::uint32_t>{3}));
    // One delivered before the drop and one after; the repeated 1 is discarded by its number.
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[1], duowire::chiffresUserResult(377));
}

TEST_F(RoomLinkTest, ReconnectionPausesGrowAndTheAwayWindowEndsThem) {
    pair();
    drops();
    frame();
    // Each failed attempt waits longer: 0.5, 1, 2, 4, 8, 8 ... seconds.
    std::vector<double> pauses;
    double since = now_;
    std::size_t opens = socket_->opened.size();
    // The limit on now_ ends the loop should the link never give up.
    while (link_->state() == LinkState::Connected && now_ < 2000) {
        // With steps of 0.05 a pause can be seen up to one step late, hence the tolerance of 0.06
        // below.
        frame(0.05);
        if (socket_->opened.size() > opens) {
            pauses.push_back(now_ - since);
            opens = socket_->opened.size();
            drops();
            frame();
            // Each pause is counted from the failure of the attempt before it; the frame above
            // adds no time.
            since = now_;
        }
    }
    ASSERT_GE(pauses.size(), 6u);
    for (std::size_t i = 0; i + 1 < pauses.size(); ++i) EXPECT_LE(pauses[i], pauses[i + 1] + 0.06);
    EXPECT_NEAR(pauses[0], 0.5, 0.06);
    EXPECT_NEAR(pauses[4], 8, 0.06);
    // The window of two minutes: lost after it, with nothing shown as reconnecting any more.
    EXPECT_EQ(link_->state(), LinkState::Lost);
    // The first four pauses make 7.5 seconds and fourteen of 8 bring the total to 119.5, with the
    // next attempt due near 127.5. The margin of 9 accepts a loss noticed at either point.
    EXPECT_NEAR(now_ - 1000, 120, 9);
    EXPECT_FALSE(link_->reconnecting());
}

TEST_F(RoomLinkTest, ThePartnerAwayBackAndGone) {
    pair();
    says(roomwire::partnerAway(120));
    frame();
    EXPECT_NEAR(link_->partnerAwaySeconds(), 120, 1e-6);
    frame(15.5);
    EXPECT_NEAR(link_->partnerAwaySeconds(), 104.5, 1e-6);
    // Part seconds are rounded up: 104.5 is shown as 105 seconds, 1:45.
    EXPECT_EQ(duo::timeLeftText(link_->partnerAwaySeconds()), "1:45");
    says(roomwire::partnerBack());
    frame();
    // A negative value means that the partner is not away.
    EXPECT_LT(link_->partnerAwaySeconds(), 0);
    EXPECT_EQ(link_->state(), LinkState::Connected);

    // Away and gone arrive in one frame: the second ends the match at once, without waiting out
    // the five seconds.
    says(roomwire::partnerAway(5));
    says(roomwire::partnerGone(roomwire::GoneReason::TimedOut));
    frame();
    EXPECT_EQ(link_->state(), LinkState::Lost);
    EXPECT_TRUE(link_->partnerGone());
}

TEST_F(RoomLinkTest, TheServerNoLongerKeepingTheRoomLosesThePartner) {
    for (roomwire::ErrorCode error : {roomwire::ErrorCode::BadToken, roomwire::ErrorCode::RoomEnded}) {
        make({"ws://127.0.0.1:9/duo"});
        pair();
        drops();
        frame();
        // One second is past the first pause, so the link has reopened and the events queued next
        // are not cleared.
        frame(1);
        opened();
        says(roomwire::welcome(120, 4000));
        frame();
        says(roomwire::error(error));
        frame();
        EXPECT_EQ(link_->state(), LinkState::Lost) << static_cast<int>(error);
        // Lost because the room could not be resumed, which is kept apart from the server saying
        // that the partner left.
        EXPECT_FALSE(link_->partnerGone());
    }
}

TEST_F(RoomLinkTest, LeavingSaysSoToTheServer) {
    pair();
    link_->disconnect();
    EXPECT_EQ(link_->state(), LinkState::Idle);
    EXPECT_TRUE(lastSent(roomwire::Type::Leave));
    EXPECT_GE(socket_->closes, 1);
    // Nothing is sent once left.
    const std::size_t sent = socket_->sent.size();
    link_->send(duowire::readyGoNext());
    EXPECT_EQ(socket_->sent.size(), sent);
}

// ---- addresses and invitations ----

TEST(DuoServerAddress, AddressesAreReadWithTheirDefaults) {
    // Refused rows fill in only the text and ok; their null strings are never compared, since the
    // loop skips them first.
    struct Case {
        const char* text;
        bool ok;
        bool secure;
        const char* host;
        int port;
        const char* path;
        const char* url;
        const char* site;
    };
    // A missing path becomes /duo, and wss without a port gets 443, which url() and site() leave
    // out. The brackets of an IPv6 host are taken off in host and put back in both. Ports 0 and
    // 65536 lie just outside the accepted range.
    const Case cases[] = {
        {"wss://duo.example.fr/duo", true, true, "duo.example.fr", 443, "/duo", "wss://duo.example.fr/duo",
         "https://duo.example.fr/"},
        {"ws://127.0.0.1:8080", true, false, "127.0.0.1", 8080, "/duo", "ws://127.0.0.1:8080/duo",
         "http://127.0.0.1:8080/"},
        {"ws://[::1]:9000/zorm/duo", true, false, "::1", 9000, "/zorm/duo", "ws://[::1]:9000/zorm/duo",
         "http://[::1]:9000/"},
        {"https://duo.example.fr/duo", false},
        {"ws://", false},
        {"ws://host:0/duo", false},
        {"ws://host:65536/duo", false},
        {"ws://host:/duo", false},
        {"ws://ho st/duo", false},
        {"ws://host/d uo", false},
        {"ws://host/duo#x", false},
        {"ws://-host./duo", false},
        {"ws://[1.2.3.4]/duo", false},
    };
    for (const Case& c : cases) {
        const std::optional<duoserver::Address> a = duoserver::parse(c.text);
        ASSERT_EQ(a.has_value(), c.ok) << c.text;
        if (!a) continue;
        EXPECT_EQ(a->secure, c.secure) << c.text;
        EXPECT_EQ(a->host, c.host) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
        EXPECT_EQ(a->path, c.path) << c.text;
        EXPECT_EQ(a->url(), c.url) << c.text;
        EXPECT_EQ(a->site(), c.site) << c.text;
    }
    // Spaces around an address are ignored, but an empty or unreadable entry voids the whole list,
    // even beside a good one.
    EXPECT_EQ(duoserver::parseList(" ws://127.0.0.1:1 , ws://127.0.0.2:2/duo").size(), 2u);
    EXPECT_TRUE(duoserver::parseList("ws://127.0.0.1:1,").empty());
    EXPECT_TRUE(duoserver::parseList("ws://127.0.0.1:1,http://x").empty());
}

TEST(DuoServerAddress, APageFindsTheDuoServerOfItsOwnSite) {
    // Only scheme, host and port come from the page: https gives wss, http gives ws, and the
    // page's path, query and fragment are replaced by /duo.
    EXPECT_EQ(duoserver::forPage("https://zorm.example.fr/jeu/index.html?x=1#duo=K7MQ2X")->url(),
              "wss://zorm.example.fr/duo");
    EXPECT_EQ(duoserver::forPage("http://127.0.0.1:8080/")->url(), "ws://127.0.0.1:8080/duo");
    EXPECT_EQ(duoserver::forPage("http://user:pw@127.0.0.1:8080/")->url(), "ws://127.0.0.1:8080/duo");
    // A local file has no host, hence no server to find.
    EXPECT_FALSE(duoserver::forPage("file:///home/ana/index.html"));
}

TEST(DuoServerAddress, InvitationLinksCarryTheRoomsCode) {
    EXPECT_EQ(duoserver::invitationLink("https://zorm.example.fr/", "K7MQ2X"),
              "https://zorm.example.fr/#duo=K7MQ2X");
    // A fragment already there is replaced, not added to.
    EXPECT_EQ(duoserver::invitationLink("https://zorm.example.fr/#old", "K7MQ2X"),
              "https://zorm.example.fr/#duo=K7MQ2X");
    // The code is read from the fragment alone, not from the query, and may stand after other
    // entries. Small letters and a dash are accepted, so k7m-q2x becomes K7MQ2X; anything but six
    // code characters gives an empty text.
    const struct {
        const char* link;
        const char* code;
    } cases[] = {
        {"https://zorm.example.fr/#duo=K7MQ2X", "K7MQ2X"},
        {"https://zorm.example.fr/#duo=k7m-q2x", "K7MQ2X"},
        {"#x=1&duo=K7MQ2X", "K7MQ2X"},
        {"https://zorm.example.fr/?duo=K7MQ2X", ""},
        {"https://zorm.example.fr/#duo=K7MQ2", ""},
        {"https://zorm.example.fr/#duo=K7MQ20", ""},  // 0 is no code character
        {"https://zorm.example.fr/#duo=K7MQ2X9", ""},
        {"https://zorm.example.fr/#duo=", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(duoserver::invitationCode(c.link), c.code) << c.link;
}

}  // namespace
