// The exceptions of the TeX side: a run that ended with an error code carries the log;
// DVI that cannot be drawn or measured carries one of the renderer's texts.
#pragma once

#include <stdexcept>
#include <string>

#include <wx/string.h>

namespace texwx {

class TexException : public std::exception {
public:
    explicit TexException(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The engine stopped with a non-zero exit code. Holds its own copy of the TeX log.
class TexError : public TexException {
public:
    explicit TexError(std::string log) : TexException("TeX returned an error code"), log_(std::move(log)) {}
    // The log as the engine wrote it (bytes).
    const std::string& log_bytes() const { return log_; }
    // The log widened byte by byte.
    wxString log() const;

private:
    std::string log_;
};

class DviError : public TexException {
public:
    explicit DviError(std::string message) : TexException(std::move(message)) {}
};

} // namespace texwx
