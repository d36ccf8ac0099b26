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
    explicit TexError(std::string log) : TexError("TeX returned an error code", std::move(log)) {}
    // The log as the engine wrote it (bytes).
    const std::string& log_bytes() const { return log_; }
    // The log widened byte by byte.
    wxString log() const;

protected:
    TexError(std::string message, std::string log) : TexException(std::move(message)), log_(std::move(log)) {}

private:
    std::string log_;
};

// The run never started: there is no format, or the format did not load. No source can
// be typeset until another format is loaded, so this is the failure of whatever needed
// the run, not of its source. Carries the engine's terminal lines as its log.
class TexFormatError : public TexError {
public:
    explicit TexFormatError(std::string terminal) : TexError("The TeX format cannot be loaded", std::move(terminal)) {}
};

class DviError : public TexException {
public:
    explicit DviError(std::string message) : TexException(std::move(message)) {}
};

} // namespace texwx
