#include "trip_files.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <streambuf>

#include "tex/files/tex_file.h"

namespace texwx {

// Hands out the terminal's input one character at a time and writes each character
// to the terminal when the engine takes it.
class TripFiles::EchoingInput final : public std::streambuf {
public:
    EchoingInput(std::string text, std::ostream& echo) : text_(std::move(text)), echo_(echo) {}

protected:
    // No get area: every look goes through underflow and every take through uflow, so
    // a character is echoed exactly once, when it is taken.
    int_type underflow() override
    {
        if (pos_ >= text_.size())
            return traits_type::eof();
        return traits_type::to_int_type(text_[pos_]);
    }
    int_type uflow() override
    {
        if (pos_ >= text_.size())
            return traits_type::eof();
        const char c = text_[pos_++];
        echo_.put(c);
        return traits_type::to_int_type(c);
    }

private:
    std::string text_;
    std::ostream& echo_;
    std::size_t pos_ = 0;
};

namespace {
struct TerminalInStream final : std::istream {
    explicit TerminalInStream(std::streambuf* buf) : std::istream(buf) {}
};
} // namespace

TripFiles::TripFiles(std::filesystem::path folder, std::string terminal_input, std::ostream& terminal)
    : folder_(std::move(folder)),
      terminal_(terminal),
      terminal_input_(std::make_unique<EchoingInput>(std::move(terminal_input), terminal))
{
}

TripFiles::~TripFiles() = default;

std::basic_ios<char>* TripFiles::open(const char* raw_name, int mode)
{
    std::string name(raw_name);
    const bool writing = (mode & texio_mode_write) != 0;
    if (name == "TTY:") {
        if (writing)
            return &terminal_;
        streams_.push_back(std::make_unique<TerminalInStream>(terminal_input_.get()));
        return streams_.back().get();
    }
    // The area (up to the last colon) only says what kind of file it is.
    std::string::size_type colon = name.rfind(':');
    if (colon != std::string::npos)
        name.erase(0, colon + 1);
    // Only plain names: nothing outside the test's folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return nullptr;
    const std::filesystem::path path = folder_ / name;
    if (writing) {
        auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        if (!*out)
            return nullptr;
        streams_.push_back(std::move(out));
        return streams_.back().get();
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return nullptr;
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in)
        return nullptr;
    streams_.push_back(std::move(in));
    return streams_.back().get();
}

void TripFiles::close(std::basic_ios<char>* stream)
{
    for (auto it = streams_.begin(); it != streams_.end(); ++it)
        if (it->get() == stream) {
            if (auto* out = dynamic_cast<std::ofstream*>(stream))
                out->flush();
            streams_.erase(it);
            return;
        }
    if (stream == &terminal_)
        terminal_.flush();
}

} // namespace texwx
