#pragma once
// A TLS front for a zorm-server on loopback, as a deployment puts one: nginx
// (Debian's) running the project's sample configuration
// (packaging/nginx-zorm.conf) with certificates the test makes with openssl.
//
// Two authorities are made: `authority()` signed the certificates nginx
// shows, `otherAuthority()` signed nothing it shows. nginx answers on one
// free port with two certificates: "localhost"'s for a client that names
// localhost in its handshake (SNI), and another name's ("other.zorm.test")
// for any other, so only a client that sends the name it connects to gets
// the certificate that bears it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace tlsfront {

namespace fs = std::filesystem;

class TlsFront {
  public:
    // nginx in front of the server listening on 127.0.0.1:`serverPort`; port() is 0 when it did not start.
    TlsFront(const fs::path& dir, unsigned short serverPort) : dir_(dir) {
        fs::create_directories(dir_);
        if (!makeCertificates()) return;
        for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) start(serverPort, freePort());
    }
    ~TlsFront() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    unsigned short port() const { return port_; }
    fs::path authority() const { return dir_ / "authority.pem"; }
    fs::path otherAuthority() const { return dir_ / "other-authority.pem"; }
    std::string log() const {
        std::ifstream in(dir_ / "error.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    bool run(const std::string& command) const {
        return std::system(("cd '" + dir_.string() + "' && " + command + " >>openssl.log 2>&1").c_str()) == 0;
    }

    // An authority, and a certificate for `name` signed by the first one.
    bool makeCertificates() const {
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        auto authority = [&](const std::string& file, const std::string& cn) {
            return run("openssl req -x509 " + key + " -keyout " + file + ".key -out " + file +
                       ".pem -days 2 -subj '/CN=" + cn +
                       "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
        };
        auto certificate = [&](const std::string& file, const std::string& name) {
            std::ofstream(dir_ / (file + ".ext")) << "subjectAltName=DNS:" << name << "\n";
            return run("openssl req " + key + " -keyout " + file + ".key -out " + file +
                       ".csr -subj '/CN=" + name + "'") &&
                   run("openssl x509 -req -in " + file +
                       ".csr -CA authority.pem -CAkey authority.key "
                       "-CAcreateserial -days 2 -out " +
                       file + ".pem -extfile " + file + ".ext");
        };
        return authority("authority", "ZORM test authority") &&
               authority("other-authority", "ZORM other test authority") &&
               certificate("localhost", "localhost") && certificate("other", "other.zorm.test");
    }

    static unsigned short freePort() {
        boost::asio::io_context io;
        boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
        return a.local_endpoint().port();
    }

    // The sample configuration, its addresses and certificates the test's.
    std::string sample(unsigned short serverPort, unsigned short port) const {
        std::ifstream in(ZORM_TEST_SOURCE_DIR "/packaging/nginx-zorm.conf");
        std::stringstream s;
        s << in.rdbuf();
        std::string conf = s.str();
        const std::string listen = "listen 127.0.0.1:" + std::to_string(port);
        conf = std::regex_replace(conf, std::regex("listen 443"), listen);
        conf = std::regex_replace(conf, std::regex("server_name zorm.example;"), "server_name localhost;");
        conf = std::regex_replace(conf, std::regex("/etc/letsencrypt/live/zorm.example/fullchain.pem"),
                                  (dir_ / "localhost.pem").string());
        conf = std::regex_replace(conf, std::regex("/etc/letsencrypt/live/zorm.example/privkey.pem"),
                                  (dir_ / "localhost.key").string());
        return std::regex_replace(conf, std::regex("127\\.0\\.0\\.1:8080"),
                                  "127.0.0.1:" + std::to_string(serverPort));
    }

    void start(unsigned short serverPort, unsigned short port) {
        const std::string d = dir_.string();
        std::ofstream(dir_ / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << d << "/nginx.pid;\n"
            << "error_log " << d << "/error.log info;\nevents { worker_connections 256; }\nhttp {\n"
            << "  access_log off;\n"
            << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
            << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
            << "  scgi_temp_path " << d
            << "/scgi;\n"
            // Any name but localhost: another name's certificate.
            << "  server {\n    listen 127.0.0.1:" << port << " ssl default_server;\n"
            << "    ssl_certificate " << d << "/other.pem;\n    ssl_certificate_key " << d << "/other.key;\n"
            << "    location / { return 421; }\n  }\n"
            << sample(serverPort, port) << "}\n";
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test
            execlp("nginx", "nginx", "-p", d.c_str(), "-c", (d + "/nginx.conf").c_str(), "-e",
                   (d + "/error.log").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Up once it takes connections; gone when the port was taken meanwhile.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            boost::asio::io_context io;
            boost::asio::ip::tcp::socket s(io);
            boost::system::error_code ec;
            s.connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
            if (!ec) {
                port_ = port;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    fs::path dir_;
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

}  // namespace tlsfront
