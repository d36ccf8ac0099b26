// bench-part-of: bench_outside_input
// Outside input that once cost seconds or hundreds of megabytes: a database entry that
// inflates to 250 MB, a saved test whose margins leave no page body, an update server that
// sends one byte every two seconds, an update list larger than any real one, and an update
// archive whose entries inflate to gigabytes. Each case runs once, in a child process whose
// peak resident memory is reported as peak_MB (the process's own start-up included).
#include "child_peak.h"
#include "quizmint/app/database/zip_file_reader.h"
#include "quizmint/app/online/database_update_merge.h"
#include "quizmint/app/online/update_check_run.h"
#include "quizmint/app/questions/question_factory.h"
#include "quizmint/app/testdoc/test_document.h"
#include "quizmint/quizmintcore/lua_text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

using bench::report_peak;
using bench::run_in_child;

std::filesystem::path scratch_folder()
{
    char folder[] = "/tmp/qm-bench-limits-XXXXXX";
    return ::mkdtemp(folder) != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

// An archive with a small catalogue and entries of zeros, written piece by piece.
bool write_archive(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::size_t>>& zeros)
{
    wxFFileOutputStream file(wxString::FromUTF8(path.string()));
    wxZipOutputStream zip(file);
    const std::string xml = "<database><title>Bench</title><id>bench</id></database>";
    bool ok = zip.PutNextEntry("database.xml") && zip.WriteAll(xml.data(), xml.size());
    const std::vector<char> piece(kMegabyte, 0);
    for (const auto& [name, size] : zeros) {
        ok = ok && zip.PutNextEntry(wxString::FromUTF8(name));
        for (std::size_t done = 0; ok && done < size; done += piece.size())
            ok = zip.WriteAll(piece.data(), std::min(piece.size(), size - done));
    }
    return zip.Close() && ok && file.Close();
}

// A question's TeX template whose entry inflates to 250 MB: read as the question engine
// reads a template (it took 14 s and 780 MB before ending in "Could not find").
void BM_OpenInflatedTexTemplate(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    const std::filesystem::path folder = scratch_folder();
    const std::filesystem::path archive = folder / "inflated.qmx";
    if (folder.empty() || !write_archive(archive, {{"q/add/q.tex", 250 * kMegabyte}})) {
        state.SkipWithError("the archive could not be written");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        peak = run_in_child([&] {
            Quizmint::ZipFileReader reader(wxString::FromUTF8(archive.string()), false);
            wxString text;
            std::unique_ptr<wxInputStream> stream = reader.Open("q/add/q.tex");
            // Refused either way: unread, or found too long for a source.
            if (stream && qm::readSourceText(*stream, text))
                ::_exit(1);
        });
    }
    report_peak(state, peak);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenInflatedTexTemplate)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// A template whose top margin is 400 mm, loaded; `pages` is what three questions then
// take (the pages held only their footers).
void BM_LoadTemplateWithImpossibleMargins(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    const std::filesystem::path folder = scratch_folder();
    const std::filesystem::path path = folder / "margins.ttp";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<test version=\"2.0.12\"><paper><size>A4</size>"
                           "<margintop>400</margintop><marginbottom>1e308</marginbottom><firsttop>nan</firsttop>"
                           "</paper></test>";
    double peak = 0;
    int pages = 0;
    for (auto _ : state) {
        peak = run_in_child([&] {
            TestDocument test;
            if (!test.LoadFile(wxString::FromUTF8(path.string()), true))
                ::_exit(1);
            benchmark::DoNotOptimize(test.GetPageCount());
        });
        TestDocument test;
        test.LoadFile(wxString::FromUTF8(path.string()), true);
        for (const char* uid : {"a", "b", "c"})
            test.AddQuestion(Quizmint::CreateBrokenQuestion(nullptr, uid), -1, false);
        pages = test.GetPageCount();
    }
    report_peak(state, peak);
    state.counters["pages"] = pages;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadTemplateWithImpossibleMargins)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// An HTTP server on 127.0.0.1 that answers every request with a small updates list, except
// the paths ending in `stalled`, whose 100 bytes it sends one every two seconds.
class StallingServer {
public:
    explicit StallingServer(std::string stalled) : m_stalled(std::move(stalled))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 4) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~StallingServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        if (m_thread.joinable())
            m_thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    bool started() const { return m_port != 0; }

private:
    void Serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, std::size_t(n));
            }
            const std::string path = request.substr(4, request.find(' ', 4) - 4);
            const bool stall = path.size() >= m_stalled.size() &&
                               path.compare(path.size() - m_stalled.size(), m_stalled.size(), m_stalled) == 0;
            const std::string body = stall ? std::string(100, 'x') : std::string("<list><qm/></list>");
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
            ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
            if (!stall) {
                ::send(client, body.data(), body.size(), MSG_NOSIGNAL);
            } else {
                for (std::size_t i = 0; i < body.size() && !m_stop; ++i) {
                    if (::send(client, body.data() + i, 1, MSG_NOSIGNAL) != 1)
                        break;
                    for (int tick = 0; tick < 20 && !m_stop; ++tick)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
            ::close(client);
        }
    }

    std::string m_stalled;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The update check against a server that stalls on the list (argument 0) or on its
// signature (argument 1): each once held the check for 120 s.
void BM_UpdateCheckAgainstStalledServer(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    StallingServer server(state.range(0) == 0 ? "qmupdates.xml" : ".sig");
    if (!server.started()) {
        state.SkipWithError("no local server");
        return;
    }
    OnlineSettings settings;
    settings.serverUrl = server.url();
    UpdatesListInput input;
    input.programVersion = VersionNumber(2, 0, 12);
    for (auto _ : state) {
        const UpdateCheckResult result = run_update_check(settings, input);
        if (result.ok || result.error.empty())
            state.SkipWithError("the check did not fail with a message");
    }
}
BENCHMARK(BM_UpdateCheckAgainstStalledServer)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// An update archive of twenty entries of 200 MB of zeros merged into a database (it was
// inflated whole, 4 GB, in 11 s).
void BM_MergeUpdateOfInflatingEntries(benchmark::State& state)
{
    static wxInitializer initializer;
    wxLogNull quiet;
    const std::filesystem::path folder = scratch_folder();
    const std::filesystem::path database = folder / "db.qmx";
    const std::filesystem::path update = folder / "update.zip";
    std::vector<std::pair<std::string, std::size_t>> entries;
    for (int i = 0; i < 20; ++i) {
        // Appended piece by piece: gcc 12 warns (-Wrestrict) of the copy in "q" + a temporary.
        std::string name = "q";
        name += std::to_string(i);
        name += ".emf";
        entries.emplace_back(std::move(name), 200 * kMegabyte);
    }
    if (folder.empty() || !write_archive(database, {{"quizmint.lua", 10}}) || !write_archive(update, entries)) {
        state.SkipWithError("the archives could not be written");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        peak = run_in_child([&] {
            const MergeResult result = MergeDatabaseUpdate(wxString::FromUTF8(database.string()),
                                                           wxString::FromUTF8(update.string()));
            benchmark::DoNotOptimize(result.committed);
        });
    }
    report_peak(state, peak);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MergeUpdateOfInflatingEntries)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
