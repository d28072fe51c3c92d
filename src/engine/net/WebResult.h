#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/net/ImageSignature.h"

namespace beatfall {

class AudioClip;

// How a request ended. Every value but Success is a failure, told apart so that a screen can word its retry row.
enum class WebOutcome {
    Pending,       // still running
    Success,       // a 2xx answer (or a file:// read) with the whole body, saved or decoded as asked
    NetworkError,  // no usable answer: refused, unreachable, cut off, a missing file:// file, a local write fault,
                   // or content that is not what was asked for (an image request answered with a web page)
    HttpError,     // the server answered with a status other than 2xx; `status` holds it
    TimedOut,      // the connect or the total time-out ran out
    Cancelled,     // cancel() was called or the client was destroyed first
};

const char* toString(WebOutcome outcome);

// What a request gave back. The body is filled when the request ends, not while it runs.
struct WebResult {
    WebOutcome outcome = WebOutcome::Pending;
    // The last HTTP status received; 0 when there was none (file://, no connection).
    long status = 0;
    // Why it failed, naming the address; empty on success.
    std::string error;
    // The body of a memory, image or audio request (also of an HTTP error, for its details); empty for a file.
    std::string body;
    // The saved file of a download into a file, once it succeeded.
    std::filesystem::path file;
    // A download into a file that failed because the disk is full.
    bool noSpace = false;
    // The decoded clip of an audio request, once it succeeded.
    std::shared_ptr<const AudioClip> clip;

    bool ok() const { return outcome == WebOutcome::Success; }
    std::span<const unsigned char> bytes() const;
    // What the body's first bytes say it is; an image request only succeeds for Png or Jpeg.
    ImageFormat imageFormat() const { return ImageSignature::detect(bytes()); }
};

}  // namespace beatfall
