#include "local_http_server.h"

#include "test_environment.h"

#include <cstdlib>
#include <vector>

namespace qmtest {

LocalHttpServer::LocalHttpServer(bool tls) : m_tls(tls)
{
    m_dir = make_temp_dir("http");
    m_root = m_dir / "root";
    std::filesystem::create_directories(m_root);
    const std::string script = (source_dir() / "tests/online/http_test_server.py").string();
    std::vector<std::string> args = {"python3", script, m_root.string()};
    if (tls) {
        const RunResult made = run_program({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                                            "-keyout", (m_dir / "key.pem").string(), "-out", caFile()});
        if (made.status != 0)
            return;
        args.push_back(caFile());
        args.push_back((m_dir / "key.pem").string());
    }
    // The server lives as long as its test; the deadline is the same as for any child.
    // It is ready once it names its port, however long a busy machine takes to start it.
    m_process = std::make_unique<ChildProcess>(args);
    const std::string ready = "listening on ";
    if (!m_process->started() || !m_process->wait_for_output("\n", kChildDeadline))
        return;
    const std::string said = m_process->output();
    if (said.rfind(ready, 0) == 0)
        m_port = std::atoi(said.c_str() + ready.size());
}

LocalHttpServer::~LocalHttpServer()
{
    if (m_process)
        m_process->stop();
}

std::string LocalHttpServer::url() const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

std::string LocalHttpServer::requests() const
{
    std::error_code ec;
    if (!std::filesystem::exists(m_dir / "requests.log", ec))
        return {};
    return read_file(m_dir / "requests.log");
}

} // namespace qmtest
