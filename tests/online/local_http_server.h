#pragma once
// A Python HTTP(S) server on 127.0.0.1 for one test: serves the files of root(), answers
// the special paths of http_test_server.py and logs every request.
#include "child_process.h"

#include <filesystem>
#include <memory>
#include <string>

namespace qmtest {

class LocalHttpServer {
public:
    // tls: serve HTTPS with a certificate for 127.0.0.1 made now (see caFile()).
    explicit LocalHttpServer(bool tls = false);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool started() const { return m_port != 0; }
    const std::filesystem::path& root() const { return m_root; }
    // "http://127.0.0.1:PORT" (https with tls).
    std::string url() const;
    std::string caFile() const { return (m_dir / "cert.pem").string(); }
    // Everything the server received so far.
    std::string requests() const;

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_root;
    bool m_tls = false;
    int m_port = 0;
    std::unique_ptr<ChildProcess> m_process;
};

} // namespace qmtest
